#include "GaugeFixture.h"

#include <wx/listctrl.h>
#include <wx/notebook.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

class PointGaugeTest : public GaugeTest
{
protected:
    // A bright bar over the columns 250 to 261, across the search of a new point gauge.
    void SetUp() override { OpenCalibration(Box(250, 0, 262, 512)); }

    std::vector<std::string> Column(wxWindow& window, int column)
    {
        auto& list = Find<wxListCtrl>(window);
        std::vector<std::string> texts;
        texts.reserve(list.GetItemCount());
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column).ToStdString());
        return texts;
    }

    std::string ResultsTab(PkvEGaugeFrame& window)
    {
        auto& sheet = Find<wxNotebook>(window);
        return sheet.GetPageText(sheet.GetPageCount() - 1).ToStdString();
    }
};

TEST_F(PointGaugeTest, ListsTheEdgesOfABar)
{
    auto& window = OpenGauge(WindowKind::PointGauge);
    EXPECT_EQ(TextOf(window, "Position > Tolerance"), "20");
    Click(window, "Execute");
    EXPECT_EQ(ResultsTab(window), "Results (2)");
    EXPECT_THAT(Column(window, 0), ElementsAre("249.5", "261.5"));
    EXPECT_THAT(Column(window, 1), ElementsAre("256", "256"));

    // A click on the second row makes it the transition that a count from the beginning picks.
    Find<wxListCtrl>(window).SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SelectPage(window, "Measurement");
    EXPECT_EQ(TextOf(window, "Measurement > Index"), "1");
    Choose(window, "Measurement > Choice", "From Begin");
    EXPECT_EQ(TextOf(window, "Results > Center X"), "261.5");
    EXPECT_EQ(ResultsTab(window), "Results");
}

TEST_F(PointGaugeTest, DraggedOntoFlatGroundItShowsNothingAndSaysNothing)
{
    auto& window = OpenGauge(WindowKind::PointGauge);
    SelectPage(window, "Measurement");
    Choose(window, "Measurement > Choice", "Closest");
    EXPECT_EQ(TextOf(window, "Results > Center X"), "261.5"); // nearer the middle than 249.5

    Drag(View(), {256, 256}, {100, 120});
    EXPECT_EQ(TextOf(window, "Position > X"), "100");
    EXPECT_EQ(TextOf(window, "Results > Center X"), "");
    WaitUntil([] { return false; }, 300); // a warning held back until the mouse is free would show by now
    EXPECT_TRUE(studio.TakeMessages().empty());
    EXPECT_TRUE(Column(window, 0).empty());
}

} // namespace
