#pragma once

#include "documents/lists/ImageGroup.h"
#include "documents/lists/VectorHandler.h"

#include <optional>

namespace Veltrane::AbxVeraZizovi
{

struct ImageDescription
{
    std::string name; ///< in the image list and in the script
    ImageType type = ImageType::None;
    std::optional<int> width;
    std::optional<int> height;
    bool fromFile = false; ///< a load follows, so that neither the size nor the black fill is recorded
};

struct VectorDescription
{
    std::string name;
    VectorType type = VectorType::None;
};

/// Builds the entries of the image list and the vector list, and declares them in the script.
/// An incomplete description gives null. A failure throws `VeraZizoviException` and records nothing.
class ObjectFactory
{
public:
    static std::unique_ptr<ImageHandler> CreateImage(const ImageDescription& description);
    /// A grey file gives a BW8 image, any other a C24 image.
    static std::unique_ptr<ImageHandler> CreateImageFromFile(const std::string& name, const std::string& path);
    static std::unique_ptr<ImageGroup> CreateImageGroup(const ImageDescription& description);
    /// Loads the first file and keeps the whole list.
    static std::unique_ptr<ImageGroup> CreateImageGroupFromFiles(const std::string& name, const StringList& files);
    static std::unique_ptr<VectorHandler> CreateVector(const VectorDescription& description);
};

} // namespace Veltrane::AbxVeraZizovi
