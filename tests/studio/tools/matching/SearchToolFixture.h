#pragma once

#include "documents/PkvImgDoc.h"
#include "documents/view/PkvImgView.h"
#include "framework/Script.h"
#include "support/Images.h"
#include "support/MatchScene.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"
#include "tools/matching/MatchingTools.h"
#include "tools/matching/SearchToolFrame.h"

#include <wx/listctrl.h>

namespace Veltrane::Testing
{

/// Three turned copies of the figure, and a pattern image that holds it upright in the middle.
class SearchToolTest : public testing::Test
{
protected:
    static constexpr FigurePose kPoses[] = {{90, 90, 0}, {250, 100, 25}, {170, 230, -35}};
    static constexpr int kPatternSize = 128;
    static constexpr FigurePose kPatternPose = {64, 64};

    /// The pattern's ROI leaves a margin of 20 pixels around the square of the figure.
    TalvekStudio::PkvImgDoc& OpenPattern(const Ambrix::EImageBW8& image = RenderFigures(kPatternSize, kPatternSize,
                                                                                        {kPatternPose}))
    {
        TalvekStudio::PkvImgDoc& document = studio.OpenImage("Pattern", image);
        document.AddRoi(*document.GetImage(), 12, 12, 104, 104, "PatternRoi");
        Pump();
        return document;
    }

    TalvekStudio::PkvImgDoc& OpenScene(
        const std::string& name = "Scene",
        const Ambrix::EImageBW8& image = RenderFigures(340, 320, {std::begin(kPoses), std::end(kPoses)}))
    {
        return studio.OpenImage(name, image);
    }

    /// The result view's list of a tool.
    static wxListView& ResultList(const std::string& toolName)
    {
        wxWindow* view = FindTopLevel(toolName + " Results");
        return view ? Find<wxListView>(*view, "Results") : throw std::runtime_error("No result view");
    }

    static int RowCount(const std::string& toolName) { return ResultList(toolName).GetItemCount(); }

    /// Selects one row of the result list as a click does.
    static void SelectRow(const std::string& toolName, int row)
    {
        wxListView& list = ResultList(toolName);
        for (long other = list.GetFirstSelected(); other >= 0; other = list.GetNextSelected(other))
            list.Select(other, false);
        list.Select(row);
        Pump();
    }

    /// How many pixels of a colour the view shows within a square around a point of its image, at zoom 1.
    static int PixelsNear(const TalvekStudio::PkvImgDoc& document, wxPoint centre, unsigned char red,
                          unsigned char green, unsigned char blue, int reach = 60)
    {
        const wxImage shown = Screenshot(TalvekStudio::PkvImgView::Of(document)->Window());
        int count = 0;
        for (int y = std::max(centre.y - reach, 0); y < std::min(centre.y + reach, shown.GetHeight()); ++y)
            for (int x = std::max(centre.x - reach, 0); x < std::min(centre.x + reach, shown.GetWidth()); ++x)
                count += shown.GetRed(x, y) == red && shown.GetGreen(x, y) == green && shown.GetBlue(x, y) == blue;
        return count;
    }

    /// Moves the tool's window and its result view off the images, which the screen shows on the left.
    static void MoveAside(wxWindow& tool, const std::string& toolName)
    {
        tool.Move(700, 0);
        if (wxWindow* view = toolName.empty() ? nullptr : FindTopLevel(toolName + " Results"))
            view->Move(700, 380);
        Pump();
    }

    static wxPoint At(const FigurePose& pose) { return {int(pose.x), int(pose.y)}; }

    Studio studio{{TalvekStudio::RegisterMatchingTools}};
    /// What the script window would show in C#.
    AbxVeraZizovi::Script cSharp{AbxVeraZizovi::ScriptLanguage::CSharp};
};

} // namespace Veltrane::Testing
