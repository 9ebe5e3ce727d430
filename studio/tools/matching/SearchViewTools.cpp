#include "tools/matching/SearchViewTools.h"

#include "core/EException.h"
#include "documents/view/PkvImgView.h"
#include "platform/StudioApp.h"
#include "tools/matching/PkvEFindFrame.h"
#include "tools/matching/PkvEMatchFrame.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

const Pen kResult = ViewPens::Dotted(ViewPens::kRed);
const Pen kSelectedResult = ViewPens::Dotted(ViewPens::kBlue);

} // namespace

void MatchViewTool::Draw(Overlay, ViewCanvas& canvas)
{
    DrawMatchResults(canvas);
}

void MatchViewTool::DrawMatchResults(ViewCanvas& canvas) const
{
    const auto* frame = theApp().Windows().Find<PkvEMatchFrame>(WindowKind::Match);
    if (!frame || !frame->IsShown() || frame->SearchDocument() != &GetDocument() || !frame->HasResults() ||
        frame->IsBusy())
        return;
    const MatchHandler& handler = frame->Handler();
    const EMatcher& matcher = handler.Matcher();
    for (uint32_t index = 0; index < matcher.GetNumPositions(); ++index)
    {
        canvas.SelectPen(handler.IsSelected(static_cast<int>(index)) ? kSelectedResult : kResult);
        matcher.Draw(canvas.GetDrawAdapter(), index, /*cornerMark=*/true, canvas.Zoom(), canvas.Zoom(), canvas.PanX(),
                     canvas.PanY());
    }
}

void FindViewTool::Draw(Overlay overlay, ViewCanvas& canvas)
{
    if (overlay == Overlay::FindResults)
        DrawFindResults(canvas);
    else if (overlay == Overlay::FindModel)
        DrawFindModel(canvas);
}

void FindViewTool::DrawFindModel(ViewCanvas& canvas) const
{
    // A search that runs on a thread of its own writes into the finder: nothing of it is drawn meanwhile.
    const auto* frame = theApp().Windows().Find<PkvEFindFrame>(WindowKind::Find);
    if (frame && !frame->IsBusy() && frame->ShowsModel())
        DrawFinderModel(canvas, frame->Finder());
}

void FindViewTool::DrawFindResults(ViewCanvas& canvas) const
{
    const auto* window = theApp().Windows().Find<PkvEFindFrame>(WindowKind::Find);
    if (!window || !window->HasResults() || window->SearchDocument() != &GetDocument() || window->IsBusy())
        return;
    const PkvEFindFrame& frame = *window;
    const PatternFinderHandler& handler = frame.Handler();
    try
    {
        int index = 0;
        for (EFoundPattern found : frame.FoundPatterns())
        {
            canvas.SelectPen(handler.IsSelected(index++) ? kSelectedResult : kResult);
            found.DrawBox = frame.DrawsBox();
            found.DrawCenter = frame.DrawsCenter();
            found.DrawFeaturePoints = frame.DrawsFeaturePoints();
            found.Draw(canvas.GetDrawAdapter(), canvas.Zoom(), 0, canvas.PanX(), canvas.PanY());
        }
    }
    catch (const EException&)
    {
        // A pattern that cannot be drawn ends the overlay.
    }
}

void DrawFinderModel(ViewCanvas& canvas, const EPatternFinder& finder)
{
    if (!finder.LearningDone())
        return;
    canvas.SelectPen(ViewPens::kGreen);
    try
    {
        finder.DrawModel(canvas.GetDrawAdapter(), canvas.Zoom(), 0, canvas.PanX(), canvas.PanY());
    }
    catch (const EException&)
    {
    }
}

} // namespace Veltrane::TalvekStudio
