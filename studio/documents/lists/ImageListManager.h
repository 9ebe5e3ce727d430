#pragma once

#include "documents/lists/ObjectFactory.h"

#include <map>

namespace Veltrane::AbxVeraZizovi
{

/// The studio's named images. Each change of the list is announced as `ImageListChanged` with the image's name.
class ImageListManager : public Broadcaster
{
public:
    static ImageListManager& Instance();
    /// Deletes every image and forgets the observers, without a notification.
    static void Release();

    /// Whether an image, not an ROI, has this name.
    static bool Contains(const std::string& name);
    /// The group of the image of this name, or null.
    static ImageGroup* GetGroup(const std::string& name);

    /// \name Lookups by the name of an image, or the title or list entry of an ROI. Null or `None` for an unknown one.
    /// \{
    static ImageGroup* FindGroup(const std::string& name);
    static Ambrix::EBaseROI* FindImage(const std::string& name);
    static ImageType GetImageType(const std::string& name);
    /// \}

    /// The images of these types in name order, each followed by the entries of its ROIs.
    static StringList ListImages(ImageTypes types);

    /// \name Changes. They throw `VeraZizoviException`.
    /// \{
    static ImageGroup& CreateImage(const ImageDescription& description);
    static ImageGroup& CreateImageFromFiles(const std::string& name, const StringList& files);
    static ImageGroup& AddGroup(const std::string& name, std::unique_ptr<ImageGroup> group);
    static void SetImageFiles(const std::string& name, const StringList& files);
    /// \}

    /// Does nothing for an unknown name.
    static void RemoveImage(const std::string& name);

    static void AddObserver(IObserver* observer);
    static void RemoveObserver(IObserver* observer);
    static void NotifyAll(EventCode code);

private:
    ImageListManager() = default;

    std::map<std::string, std::unique_ptr<ImageGroup>> m_groups;
};

/// The whole image, also for the name of one of its ROIs; null for an unknown name.
Ambrix::EBaseROI* FindImageByName(const std::string& name);

} // namespace Veltrane::AbxVeraZizovi
