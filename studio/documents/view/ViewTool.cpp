#include "documents/view/ViewTool.h"

#include "documents/view/PkvImgView.h"

namespace Veltrane::TalvekStudio
{
namespace
{

std::map<ViewToolKind, ViewToolFactory> g_factories;

} // namespace

PkvImgDoc& ViewTool::GetDocument() const
{
    return m_view.GetDocument();
}

ViewGeometry ViewTool::Geometry() const
{
    return m_view.Geometry();
}

void ViewTool::SetCursor(CursorCode code) const
{
    m_view.SetCursorCode(code);
}

void ViewTool::Redraw() const
{
    m_view.Refresh(false);
}

void ViewTool::TrackRubberBand(wxPoint start, std::function<void(wxPoint, wxPoint)> done) const
{
    const auto drawOutline = [](ViewCanvas& canvas, wxPoint from, wxPoint to) {
        // Black dots on white show on any image.
        for (const Ambrix::Pen& pen : {ViewPens::kWhite, ViewPens::Dotted(ViewPens::kBlack)})
        {
            canvas.SelectPen(pen);
            canvas.GetDrawAdapter()->DrawRectangle(from.x, from.y, to.x - from.x, to.y - from.y);
        }
    };
    m_view.StartRubberBand({start, start, drawOutline, std::move(done)});
}

void AddViewTool(WindowTable& table, ViewToolKind kind, ViewToolFactory factory)
{
    table.startUpSteps.push_back([kind, factory = std::move(factory)] { g_factories[kind] = factory; });
    table.exitSteps.push_back([kind] { g_factories.erase(kind); });
}

std::map<ViewToolKind, std::unique_ptr<ViewTool>> CreateAddedViewTools(PkvImgView& view)
{
    std::map<ViewToolKind, std::unique_ptr<ViewTool>> tools;
    for (const auto& [kind, factory] : g_factories)
        tools[kind] = factory(view);
    return tools;
}

} // namespace Veltrane::TalvekStudio
