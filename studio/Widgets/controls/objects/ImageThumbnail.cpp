#include "Widgets/controls/objects/ImageThumbnail.h"

#include "Widgets/controls/IControl.h"
#include "documents/drawing/DCAdapters.h"
#include "documents/drawing/ImagePainter.h"
#include "documents/lists/ImageListManager.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

ImageThumbnail::ImageThumbnail(wxWindow* parent, wxSize minimum)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(minimum), wxFULL_REPAINT_ON_RESIZE)
{
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

ImageThumbnail::~ImageThumbnail()
{
    LeaveGroups();
}

void ImageThumbnail::SetImage(const std::string& name)
{
    m_image = name;
    JoinGroups();
}

void ImageThumbnail::SetMask(const std::string& name)
{
    m_mask = name;
    JoinGroups();
}

void ImageThumbnail::JoinGroups()
{
    LeaveGroups();
    for (const std::string& name : {m_image, m_mask})
        if (ImageGroup* group = ImageListManager::FindGroup(name))
        {
            group->AddObserver(this);
            m_joined.push_back(group->GetName());
        }
    Refresh();
}

void ImageThumbnail::LeaveGroups()
{
    for (const std::string& name : std::exchange(m_joined, {}))
        if (ImageGroup* group = ImageListManager::GetGroup(name))
            group->RemoveObserver(this);
}

void ImageThumbnail::OnNotify(Broadcaster*, EventCode code, const std::string&)
{
    if (code == EventCode::ImageChanged || code == EventCode::ImageReplaced)
        Refresh();
}

void ImageThumbnail::OnPaint()
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    {
        HDCAdapter adapter(dc);
        TrySilently([&] { ImagePainter::DrawFittedWithMask(m_image, m_mask, &adapter, size.x, size.y); });
    }
    dc.SetDeviceOrigin(0, 0);
    dc.SetPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(size);
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
