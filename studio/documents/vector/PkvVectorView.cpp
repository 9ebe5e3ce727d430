#include "documents/vector/PkvVectorView.h"

#include "core/drawing/EGDIDrawAdapter.h"
#include "documents/drawing/WxDeviceContext.h"
#include "documents/vector/CVectorGridList.h"
#include "platform/ChildFrame.h"
#include "platform/Menus.h"
#include "platform/Prompts.h"
#include "platform/Text.h"

#include <wx/dcclient.h>
#include <wx/print.h>
#include <wx/settings.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr int kGridMargin = 5;
constexpr int kFrameWidthWithGraph = 500;
constexpr int kFrameHeightWithGraph = 300;
constexpr int kFrameHeightWithoutGraph = 200;
constexpr ERGBColor kCurveColor{255, 0, 0};
constexpr unsigned kTypesWithGraph =
    VectorType_BW8 | VectorType_BW16 | VectorType_BW32 | VectorType_Histogram | VectorType_C24;

/// Draws the vector if it is of one of these classes.
template <class... Vectors>
void DrawCurves(const PkvVectorDoc& document, EDrawAdapter& adapter, wxSize size)
{
    const auto draw = [&](const auto* vector) {
        if (vector)
            vector->Draw(&adapter, static_cast<float>(size.x), static_cast<float>(size.y));
    };
    (draw(document.GetVector<Vectors>()), ...);
}

void DrawGraph(const PkvVectorDoc& document, wxDC& dc, wxSize size)
{
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(size);

    AbxVeraZizovi::WxDeviceContext context(dc);
    context.SetPen({kCurveColor});
    EGDIDrawAdapter adapter(context);
    DrawCurves<EBW8Vector, EBW16Vector, EBW32Vector, EBWHistogramVector, EC24Vector>(document, adapter, size);
}

/// One page with the graph, as large as it is on the screen.
class GraphPrintout : public wxPrintout
{
public:
    GraphPrintout(const PkvVectorDoc& document, wxSize size)
        : wxPrintout(ToWx(document.GetName())), m_document(document), m_size(size)
    {
    }

    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override { *minPage = *maxPage = *from = *to = 1; }

    bool OnPrintPage(int) override
    {
        MapScreenSizeToPage();
        DrawGraph(m_document, *GetDC(), m_size);
        return true;
    }

private:
    const PkvVectorDoc& m_document;
    wxSize m_size;
};

} // namespace

PkvVectorView::PkvVectorView(wxWindow* parent, PkvVectorDoc& document)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), View(this, document),
      m_document(document)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayoutGrid(); });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        CallAfter([this] {
            if (HasFocus() && m_grid && m_dataShown)
                m_grid->SetFocus();
        });
    });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        ShowContextMenu(*this, {Command::ViewGraph, Command::ViewData}, event.GetPosition());
    });

    Handle(
        Command::ViewGraph, [this] { OnViewGraph(); },
        [this] {
            return CommandState{HasGraph(), m_graphShown};
        });
    Handle(
        Command::ViewData, [this] { OnViewData(); },
        [this] {
            return CommandState{true, m_dataShown};
        });
    Handle(
        Command::Print, [this] { OnPrint(); }, [this] { return CommandState{m_graphShown}; });
}

bool PkvVectorView::HasGraph() const
{
    return (m_document.GetVectorType() & kTypesWithGraph) != 0;
}

bool PkvVectorView::EnsureGrid()
{
    if (m_grid || !m_document.GetVector())
        return m_grid != nullptr;
    m_grid = new CVectorGridList(this, *m_document.GetVector());
    m_graphShown = HasGraph();

    const wxSize decoration = GetFrame().GetDecorationSize();
    GetFrame().FitToView(m_graphShown ? FromDIP(wxSize(kFrameWidthWithGraph, kFrameHeightWithGraph)) - decoration
                                      : wxSize(GridAreaWidth(), FromDIP(kFrameHeightWithoutGraph) - decoration.y));
    LayoutGrid();
    return true;
}

int PkvVectorView::GridAreaWidth() const
{
    return m_grid->GetNominalWidth() + 2 * FromDIP(kGridMargin);
}

int PkvVectorView::GraphWidth() const
{
    return m_graphShown ? std::max(0, GetClientSize().x - (m_dataShown ? GridAreaWidth() : 0)) : 0;
}

void PkvVectorView::LayoutGrid()
{
    if (!m_grid)
        return;
    wxRect area(GraphWidth(), 0, std::min(GridAreaWidth(), GetClientSize().x), GetClientSize().y);
    m_grid->SetSize(area.Deflate(FromDIP(kGridMargin)));
    m_grid->Show(m_dataShown);
    Refresh();
}

void PkvVectorView::RefreshElements()
{
    if (!EnsureGrid())
        return;
    m_grid->Fill();
    Refresh();
}

void PkvVectorView::ShowFreemanCodes(bool on)
{
    if (m_grid)
        m_grid->SetFreemanColumn(on);
}

void PkvVectorView::OnPaint()
{
    wxPaintDC dc(this);
    if (GraphWidth() > 0)
        DrawGraph(m_document, dc, {GraphWidth(), GetClientSize().y});
}

void PkvVectorView::OnPrint()
{
    GraphPrintout printout(m_document, {GraphWidth(), GetClientSize().y});
    PrintWithDialog(wxGetTopLevelParent(this), printout);
}

void PkvVectorView::OnViewGraph()
{
    if (!m_dataShown)
        return;
    if (m_graphShown)
        m_hiddenGraphWidth = GraphWidth();
    m_graphShown = !m_graphShown;

    // The grid stays where it is, so the frame's left edge moves.
    if (!GetFrame().IsMaximized())
    {
        const int growth = m_graphShown ? m_hiddenGraphWidth : -m_hiddenGraphWidth;
        const wxRect frame = GetFrame().GetRect();
        GetFrame().MoveFrame({std::max(0, frame.x - growth), frame.y, frame.width + growth, frame.height});
    }
    LayoutGrid();
}

void PkvVectorView::OnViewData()
{
    if (!m_graphShown)
        return;
    const int graphWidth = GraphWidth();
    m_dataShown = !m_dataShown;
    GetFrame().FitToView({graphWidth + (m_dataShown ? GridAreaWidth() : 0), GetClientSize().y});
    LayoutGrid();
}

} // namespace Veltrane::TalvekStudio
