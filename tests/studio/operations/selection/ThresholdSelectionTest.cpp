#include "operations/selection/PkvGrayscaleThrSelectionDlg.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/slider.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::Pair;

namespace
{

class ThresholdSelectionTest : public testing::Test
{
protected:
    ThresholdSelectionTest()
    {
        dialog->OnAccepted([this](int threshold, float fraction) { accepted.emplace_back(threshold, fraction); });
        dialog->OnCancelled([this] { ++cancelled; });
        dialog->SetSourceImage(&image, image.GetImageBW8());
        dialog->Move(800, 100);
        dialog->Show();
        Pump();
    }

    /// "level at slider position"
    std::string Shown() const
    {
        return TextOf(*dialog, "Absolute threshold value") + " at " +
               std::to_string(Find<wxSlider>(*dialog).GetValue());
    }

    /// The red of what the view shows for the levels 86 and 87.
    std::pair<int, int> ViewAround87() const
    {
        const wxImage shot = Screenshot(view);
        return {shot.GetRed(86, 5), shot.GetRed(87, 5)};
    }

    Studio studio;
    PkvImgDoc& image = studio.OpenImage("Ramp", MakeImage(200, 100, [](int x, int) { return x; }));
    wxWindow& view = image.GetFirstView()->Window();
    std::unique_ptr<PkvGrayscaleThrSelectionDlg> dialog = std::make_unique<PkvGrayscaleThrSelectionDlg>(nullptr);
    std::vector<std::pair<int, float>> accepted;
    int cancelled = 0;
};

TEST_F(ThresholdSelectionTest, ClickedLevelShowsInTheViewAndReachesTheOpenerOnlyOnOK)
{
    EXPECT_EQ(Shown(), "100 at 155");
    ClickAt(view, {87, 5});
    EXPECT_TRUE(Find<wxRadioButton>(*dialog, "Absolute").GetValue());
    EXPECT_EQ(Shown(), "87 at 168");
    EXPECT_THAT(ViewAround87(), Pair(0, 255));
    Click(*dialog, "Pixels below threshold are unchanged");
    EXPECT_THAT(ViewAround87(), Pair(86, 255));
    SaveScreenshot("threshold-selection");

    Click(*dialog, "OK");
    EXPECT_THAT(ViewAround87(), Pair(86, 87));
    dialog->Show();
    Pump();
    ClickAt(view, {30, 5});
    EXPECT_EQ(Shown(), "30 at 225");
    PressKey(*dialog, WXK_ESCAPE);
    EXPECT_THAT(accepted, ElementsAre(Pair(87, 0)));
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(dialog->IsSelecting() || dialog->IsShown() || image.GetThresholdDisplay());
}

TEST_F(ThresholdSelectionTest, ModesShareTheSliderAndTheEdits)
{
    Click(*dialog, "Iso-data");
    Slide(*dialog, "Set absolute/relative threshold", 55);
    EXPECT_EQ(dialog->GetMode(), PkvGrayscaleThrSelectionDlg::kAbsoluteMode);
    EXPECT_EQ(Shown(), "200 at 55");
    Type(*dialog, "Absolute threshold value", "300");
    EXPECT_EQ(Shown(), "255 at 0");

    ClickAt(Find<wxTextCtrl>(*dialog, "Relative threshold value"), {5, 5});
    Slide(*dialog, "Set absolute/relative threshold", 75);
    EXPECT_EQ(Shown(), "50 at 75");
    Type(*dialog, "Relative threshold value", "150");
    EXPECT_EQ(Shown(), "255 at 0");
    dialog->SetMode(-7);
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Invalid threshold mode"));
    dialog->OnOK();
    dialog->SetMode(EThresholdMode_MaxEntropy);
    dialog->OnOK();
    EXPECT_THAT(accepted, ElementsAre(Pair(EThresholdMode_Relative, 0.99f), Pair(EThresholdMode_MaxEntropy, 0)));
}

TEST_F(ThresholdSelectionTest, OutlivesItsSourceAndIsOutlivedByIt)
{
    EBaseROI* roi = image.AddRoi(*image.GetImage(), 0, 0, 40, 10, "Roi");
    dialog->SetSourceImage(&image, static_cast<EROIBW8*>(roi));
    EXPECT_EQ(dialog->GetLevel(), 20);
    image.RemoveRoi(roi);
    Click(*dialog, "Relative (%)");
    EXPECT_EQ(dialog->GetLevel(), 100);

    PkvImgDoc& other = studio.NewImage("Other", 8, 8);
    dialog->SetSourceImage(&other, other.GetImageBW8());
    theApp().Documents().Close(other);
    Click(*dialog, "Iso-data");

    dialog->SetSourceImage(&image, image.GetImageBW8());
    dialog.reset();
    EXPECT_FALSE(image.GetThresholdDisplay());
    image.SetThresholdDisplay(ThresholdColor::White, ThresholdColor::Black, true);
    ClickAt(view, {87, 5});
}

} // namespace
