#include "documents/lists/ImageListManager.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

std::unique_ptr<ImageListManager> instance;

void CheckNameIsFree(const std::string& name)
{
    if (ImageListManager::Contains(name))
        throw VeraZizoviException("An image with the same name already exists!");
}

} // namespace

ImageListManager& ImageListManager::Instance()
{
    if (!instance)
        instance.reset(new ImageListManager);
    return *instance;
}

void ImageListManager::Release()
{
    instance.reset();
}

bool ImageListManager::Contains(const std::string& name)
{
    return Instance().m_groups.contains(name);
}

ImageGroup* ImageListManager::GetGroup(const std::string& name)
{
    return Contains(name) ? Instance().m_groups[name].get() : nullptr;
}

ImageGroup* ImageListManager::FindGroup(const std::string& name)
{
    for (const auto& [imageName, group] : Instance().m_groups)
        if (group->FindROI(name))
            return group.get();
    return nullptr;
}

Ambrix::EBaseROI* ImageListManager::FindImage(const std::string& name)
{
    const ImageGroup* group = FindGroup(name);
    return group ? group->FindROI(name) : nullptr;
}

ImageType ImageListManager::GetImageType(const std::string& name)
{
    const ImageGroup* group = FindGroup(name);
    return group ? group->GetType() : ImageType::None;
}

StringList ImageListManager::ListImages(ImageTypes types)
{
    StringList names;
    for (const auto& [name, group] : Instance().m_groups)
        if (types.Contains(group->GetType()))
            group->ListNames(names);
    return names;
}

ImageGroup& ImageListManager::CreateImage(const ImageDescription& description)
{
    CheckNameIsFree(description.name);
    return AddGroup(description.name, ObjectFactory::CreateImageGroup(description));
}

ImageGroup& ImageListManager::CreateImageFromFiles(const std::string& name, const StringList& files)
{
    CheckNameIsFree(name);
    return AddGroup(name, ObjectFactory::CreateImageGroupFromFiles(name, files));
}

ImageGroup& ImageListManager::AddGroup(const std::string& name, std::unique_ptr<ImageGroup> group)
{
    if (!group)
        throw VeraZizoviException("Unable to create image!");
    CheckNameIsFree(name);
    ImageGroup& added = *(Instance().m_groups[name] = std::move(group));
    Instance().Notify(EventCode::ImageListChanged, name);
    return added;
}

void ImageListManager::SetImageFiles(const std::string& name, const StringList& files)
{
    ImageGroup* group = FindGroup(name);
    if (!group)
        throw VeraZizoviException("The image group does not exist!");
    group->SetFileList(files);
    Instance().Notify(EventCode::ImageListChanged, name);
}

void ImageListManager::RemoveImage(const std::string& name)
{
    auto entry = Instance().m_groups.extract(name);
    if (entry.empty())
        return;
    entry.mapped().reset(); // `name` may have been the group's own
    Instance().Notify(EventCode::ImageListChanged, entry.key());
}

void ImageListManager::AddObserver(IObserver* observer)
{
    Instance().Broadcaster::AddObserver(observer);
}

void ImageListManager::RemoveObserver(IObserver* observer)
{
    Instance().Broadcaster::RemoveObserver(observer);
}

void ImageListManager::NotifyAll(EventCode code)
{
    Instance().Notify(code);
}

Ambrix::EBaseROI* FindImageByName(const std::string& name)
{
    const ImageGroup* group = ImageListManager::FindGroup(name);
    return group ? group->GetImage() : nullptr;
}

} // namespace Veltrane::AbxVeraZizovi
