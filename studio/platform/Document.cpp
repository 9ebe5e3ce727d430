#include "platform/Document.h"

#include "platform/ChildFrame.h"
#include "platform/DocumentManager.h"

#include <stdexcept>

namespace Veltrane::TalvekStudio
{
namespace
{

CChildFrame& FrameAround(wxWindow* window)
{
    CChildFrame* frame = CChildFrame::Containing(window);
    if (!frame)
        throw std::logic_error("A view must lie in a child frame");
    return *frame;
}

} // namespace

void Document::SetTitle(std::string title)
{
    m_title = std::move(title);
    for (View* view : m_views)
        view->GetFrame().OnCaptionChanged();
}

View::View(wxWindow* window, Document& document) : m_window(*window), m_document(document), m_frame(FrameAround(window))
{
    m_document.m_views.push_back(this);
    m_frame.m_views.push_back(this);
}

View::~View()
{
    std::erase(m_document.m_views, this);
    std::erase(m_frame.m_views, this);
}

} // namespace Veltrane::TalvekStudio
