#include "documents/lists/ImageGroup.h"

#include "documents/lists/IDCAdapter.h"
#include "documents/lists/SelectionZoneMouser.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

std::function<void(const std::string&)>& LoadListener()
{
    static std::function<void(const std::string&)> listener;
    return listener;
}

} // namespace

ImageGroup::ImageGroup(std::unique_ptr<ImageHandler> handler, StringList files)
    : m_handler(std::move(handler)), m_files(std::move(files)), m_imagePath(m_files.empty() ? "" : m_files.front())
{
}

void ImageGroup::SetLoadListener(std::function<void(const std::string&)> listener)
{
    LoadListener() = std::move(listener);
}

void ImageGroup::OnNotify(Broadcaster*, EventCode code, const std::string&)
{
    switch (code)
    {
    case EventCode::StateChanged:
    case EventCode::StateUpdated:
    case EventCode::ImageChanged:
    case EventCode::SelectionChanged: return Notify(EventCode::ImageChanged);
    case EventCode::ImageReplaced: return Notify(EventCode::ImageReplaced);
    default: return;
    }
}

const std::string* ImageGroup::GetCurrentFileName() const
{
    return m_files.empty() ? nullptr : &m_files[m_index];
}

const std::string* ImageGroup::GetPreviousFileName() const
{
    return HasPreviousFile() ? &m_files[m_index - 1] : nullptr;
}

const std::string* ImageGroup::GetNextFileName() const
{
    return HasNextFile() ? &m_files[m_index + 1] : nullptr;
}

void ImageGroup::LoadPreviousFile()
{
    if (HasPreviousFile())
        LoadFile(m_index - 1);
}

void ImageGroup::LoadNextFile()
{
    if (HasNextFile())
        LoadFile(m_index + 1);
}

int ImageGroup::SetFileList(const StringList& files)
{
    if (!files.empty())
    {
        m_files = files;
        LoadFile(0);
    }
    return static_cast<int>(files.size());
}

void ImageGroup::LoadFile(std::size_t index)
{
    m_index = index;
    const std::string path = m_files[index];
    m_handler->Load(path);
    m_imagePath = path;
    if (LoadListener())
        LoadListener()(path);
    Notify(EventCode::ImageReplaced, path);
}

void ImageGroup::SaveAs(const std::string& path)
{
    m_handler->Save(path);
    if (path == m_imagePath) // after a failed load, the position is on another file, which keeps its place
        return;
    m_imagePath = path;
    if (m_files.empty())
        m_files.emplace_back();
    m_files[m_index] = m_imagePath;
}

void ImageGroup::Draw(Ambrix::EDrawAdapter* adapter, float zoom, const std::string& roiName) const
{
    if (!m_locked)
        m_handler->Draw(adapter, zoom, roiName);
}

void ImageGroup::DrawImage(Ambrix::EDrawAdapter* adapter, float zoom) const
{
    if (!m_locked)
        m_handler->DrawImage(adapter, zoom);
}

void ImageGroup::AddDrawable(IDrawable* drawable)
{
    if (std::ranges::count(m_drawables, drawable) == 0)
        m_drawables.push_back(drawable);
}

void ImageGroup::RemoveDrawable(IDrawable* drawable)
{
    std::erase(m_drawables, drawable);
    Notify(EventCode::StateChanged);
}

IDrawable* ImageGroup::SelectedDrawable() const
{
    const auto selected = std::find_if(m_drawables.rbegin(), m_drawables.rend(), std::mem_fn(&IDrawable::IsSelected));
    return selected == m_drawables.rend() ? nullptr : *selected;
}

std::vector<IDrawable*> ImageGroup::ActiveDrawables() const
{
    IDrawable* selected = SelectedDrawable();
    return selected ? std::vector{selected} : m_drawables;
}

void ImageGroup::DrawDrawables(IDCAdapter* dc, float zoom) const
{
    for (IDrawable* drawable : ActiveDrawables())
    {
        try
        {
            drawable->Draw(dc, zoom);
        }
        catch (const std::exception&) // a paint has no way to report it
        {
            dc->RestoreBrush();
            dc->RestorePen();
        }
    }
}

int ImageGroup::GetCursor(int x, int y)
{
    for (IDrawable* drawable : ActiveDrawables())
        if (const int cursor = drawable->GetCursor(x, y); cursor != kNoCursor)
            return cursor;
    return kNoCursor;
}

void ImageGroup::SelectZone(const SelectionZone& zone)
{
    for (IDrawable* drawable : ActiveDrawables())
        if (drawable->IsSelected() || drawable->AcceptsZoneSelection())
            drawable->SelectZone(zone);
}

std::unique_ptr<IMouser> ImageGroup::GetMouser(int x, int y)
{
    const std::vector<IDrawable*> drawables = ActiveDrawables();
    for (IDrawable* drawable : drawables)
        if (auto mouser = drawable->GetMouser(x, y))
            return mouser;
    if (std::ranges::any_of(drawables, &IDrawable::AcceptsZoneSelection))
        return std::make_unique<SelectionZoneMouser>(this);
    return nullptr;
}

} // namespace Veltrane::AbxVeraZizovi
