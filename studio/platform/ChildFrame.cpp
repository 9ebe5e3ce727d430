#include "platform/ChildFrame.h"

#include "platform/DocumentManager.h"
#include "platform/Text.h"
#include "platform/Workspace.h"

#include <wx/splitter.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr double kScriptFrameScale = 1.3;
constexpr double kDeclarationsShare = 0.4;
constexpr int kMinimumPaneHeight = 30;

wxSize g_nextSize;

/// Gives one axis of a frame its length, keeping the frame within the room.
void FitAxis(int& start, int& length, int wanted, int room)
{
    length = std::min(wanted, room);
    if (start + wanted > room)
        start = 0;
}

} // namespace

CChildFrame::CChildFrame(Workspace& workspace, DocumentManager& manager, Document& document, TemplateKind kind)
    : FramePanel(workspace, g_nextSize), m_manager(manager), m_document(document), m_template(kind)
{
    Bind(wxEVT_CHILD_FOCUS, &CChildFrame::OnChildFocus, this);
}

CChildFrame::~CChildFrame()
{
    // The views reach their frame from their destructors.
    Unbind(wxEVT_CHILD_FOCUS, &CChildFrame::OnChildFocus, this);
    DestroyChildren();
}

void CChildFrame::SetNextSize(wxSize size)
{
    g_nextSize = size;
}

CChildFrame* CChildFrame::Containing(wxWindow* window)
{
    for (; window && !window->IsTopLevel(); window = window->GetParent())
        if (auto* frame = dynamic_cast<CChildFrame*>(window))
            return frame;
    return nullptr;
}

View* CChildFrame::GetActiveView() const
{
    return m_activeView < m_views.size() ? m_views[m_activeView] : nullptr;
}

wxString CChildFrame::Caption() const
{
    return ToWx(m_caption.empty() ? m_document.GetTitle() : m_caption);
}

void CChildFrame::SetCaption(const std::string& caption)
{
    if (std::exchange(m_caption, caption) != caption)
        OnCaptionChanged();
}

void CChildFrame::FitToView(wxSize viewSize)
{
    if (IsMaximized())
        return;
    const wxSize wanted = viewSize + GetDecorationSize();
    const wxSize room = GetWorkspace().GetClientSize();
    wxRect rectangle = GetRect();
    FitAxis(rectangle.x, rectangle.width, wanted.x, room.x);
    FitAxis(rectangle.y, rectangle.height, wanted.y, room.y);
    if (rectangle.GetSize() != GetSize())
        MoveFrame(rectangle);
}

void CChildFrame::CloseFrame()
{
    if (&m_document.GetFirstView()->GetFrame() == this)
        m_manager.RequestClose(m_document);
    else
        m_manager.DestroyFrame(*this);
}

void CChildFrame::OnCreateClient(const DocTemplate& docTemplate)
{
    docTemplate.createView(this, m_document);
}

void CChildFrame::InitialUpdateFrame(bool show)
{
    LayOutContent();
    for (View* view : m_views)
        view->OnInitialUpdate();
    if (show)
        ActivateFrame();
}

void CChildFrame::OnActivate(bool active)
{
    View* view = GetActiveView();
    if (!view)
        return;
    if (active)
    {
        m_manager.OnFrameActivated(*this);
        if (Containing(FindFocus()) != this)
            GetWorkspace().Focus(view->Window());
    }
    view->OnActivateView(active);
}

void CChildFrame::OnRestored()
{
    if (m_restoreHandler)
        m_restoreHandler();
}

void CChildFrame::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    for (size_t index = 0; index < m_views.size(); ++index)
        if (m_views[index]->Window().IsDescendant(FindFocus()))
            m_activeView = index;
}

CSChildFrame::CSChildFrame(Workspace& workspace, DocumentManager& manager, Document& document)
    : CChildFrame(workspace, manager, document, TemplateKind::Script)
{
}

void CSChildFrame::OnCreateClient(const DocTemplate& docTemplate)
{
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, GetViewSize(), wxSP_LIVE_UPDATE);
    docTemplate.createView(m_splitter, GetDocument());
    docTemplate.createView(m_splitter, GetDocument());
    const std::vector<View*>& views = GetDocument().Views();
    m_splitter->SetMinimumPaneSize(FromDIP(kMinimumPaneHeight));
    m_splitter->SetSashGravity(kDeclarationsShare);
    m_splitter->SplitHorizontally(&views[0]->Window(), &views[1]->Window(),
                                  static_cast<int>(GetViewSize().y * kDeclarationsShare));
}

bool CSChildFrame::Show(bool show)
{
    if (show && !std::exchange(m_sized, true))
    {
        const wxSize room = GetWorkspace().GetClientSize();
        const int width = room.x / 2 - 2, height = room.y / 3 * 2; // whole pixels, before the scale
        const wxSize size(static_cast<int>(width * kScriptFrameScale), static_cast<int>(height * kScriptFrameScale));
        MoveFrame({{room.x - size.x, 0}, size});
        // Split while the frame was still tiny, the declarations would keep the minimum height, too little for a
        // scroll bar.
        m_splitter->SetSashPosition(static_cast<int>(m_splitter->GetClientSize().y * kDeclarationsShare));
    }
    return CChildFrame::Show(show);
}

} // namespace Veltrane::TalvekStudio
