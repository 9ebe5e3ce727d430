#pragma once

#include "core/EBaseROI.h"
#include "documents/lists/ObjectTypes.h"
#include "framework/Text.h"

#include <memory>

namespace Veltrane::AbxVeraZizovi
{

/// `None` for a pixel type that the image list does not hold.
ImageType ToImageType(Ambrix::EImageType pixelType);

/// Owns one named image, and records what it does to it. ROIs that the library owns die with the image.
class ImageHandler
{
public:
    /// The name becomes the image's title.
    ImageHandler(const std::string& name, std::unique_ptr<Ambrix::EBaseROI> image);

    const std::string& GetName() const { return m_name; }
    ImageType GetType() const { return ToImageType(m_image->GetType()); }
    Ambrix::EBaseROI* GetImage() const { return m_image.get(); }

    /// The image or the ROI of a title or a list entry; null when there is none.
    Ambrix::EBaseROI* FindROI(const std::string& name) const;
    /// Appends the image's title and an entry for each ROI, depth first: " - Roi1", "  - Roi2".
    void ListNames(StringList& names) const;
    /// The entries of all ROIs, one blank less indented, provided that `FindROI` knows the name.
    StringList ListROIs(const std::string& name) const;

    /// Throws `VeraZizoviException`, and then leaves the image as it was.
    void Load(const std::string& path);
    /// The extension chooses the format, and the settings the quality. Throws `VeraZizoviException`.
    void Save(const std::string& path) const;
    /// Makes the image black, and records only that: the size is the caller's to record. Throws `EException`.
    void SetSize(int width, int height);
    /// Does nothing to an image without pixels.
    void MakeBlack();

    void DrawImage(Ambrix::EDrawAdapter* adapter, float zoom) const;
    /// The image and the frame of the named ROI.
    void Draw(Ambrix::EDrawAdapter* adapter, float zoom, const std::string& roiName) const;

private:
    std::string m_name;
    std::unique_ptr<Ambrix::EBaseROI> m_image;
};

} // namespace Veltrane::AbxVeraZizovi
