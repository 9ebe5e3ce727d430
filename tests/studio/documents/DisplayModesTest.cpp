#include "DocumentFixture.h"

#include "documents/DocumentTools.h"

namespace Veltrane::Testing
{
namespace
{

struct CountingModes : DisplayModes
{
    explicit CountingModes(StudioState& studio) : DisplayModes(studio) {}

    ImageType GetImageType() const override { return ImageType::Gray; }
    void RefreshView() override { ++redraws; }
    void FitFrameToPreview(ImageType, bool on) override { fitsPreview = on; }

    int redraws = 0;
    bool fitsPreview = false;
};

struct Modes : testing::Test
{
    StudioState studio;
    CountingModes modes{studio};
    EImageBW8 preview;
};

TEST_F(Modes, AnExclusiveOneEndsAllButTheCombinable)
{
    modes.SetShowRois(true);
    modes.SetFindDontCareMode(true);
    modes.SetScaleRotatePreview(true, &preview);
    modes.SetCalibrationToolIndex(2);
    EXPECT_TRUE(modes.fitsPreview && modes.GetScaleRotatePreview());

    modes.SetMatchResultsMode(true);
    EXPECT_TRUE(modes.GetMatchResultsMode() && modes.GetShowRois() && modes.GetFindDontCareMode());
    EXPECT_FALSE(modes.GetScaleRotatePreview() || modes.GetPreviewImage() || modes.fitsPreview);
    EXPECT_FALSE(modes.HasCalibrationTool());

    modes.redraws = 0;
    modes.SetMatchResultsMode(true);
    EXPECT_TRUE(modes.EnableBarCodeMode());
    EXPECT_FALSE(modes.EnableBarCodeMode());
    EXPECT_EQ(modes.redraws, 1);
}

TEST_F(Modes, SomeKeepWhatTheirToolStillNeeds)
{
    modes.SetOCVMode(true);
    modes.SetPreviewBW8(true, &preview);
    EXPECT_TRUE(modes.GetOCVMode());
    modes.SetColorThresholdMode(true);
    EXPECT_EQ(modes.GetPreviewImage(), &preview);

    studio.threshold.selectionActive = true;
    modes.SetThresholdDisplay(ThresholdColor::Reddish, ThresholdColor::Gray, true);
    EXPECT_TRUE(studio.threshold.selectionActive && studio.threshold.grayDisplay);

    modes.SetOCRPickMode(true, 3);
    EXPECT_TRUE(modes.GetOCRObjectsMode());
    EXPECT_FALSE(studio.threshold.selectionActive);
    modes.SetOCRSizeMarkerMode(true, 3);
    modes.SetOCRObjectsMode(true, 4);
    EXPECT_TRUE(modes.GetOCRSizeMarkerMode());
    EXPECT_EQ(modes.GetOCRToolIndex(), 4);
    modes.SetOCRObjectsMode(false, 4);
    EXPECT_FALSE(modes.GetOCRSizeMarkerMode());
}

struct Landmarks : ILandmarkEditor
{
    Landmarks() { DocumentTools().landmarkEditors[1] = this; }
    ~Landmarks() override { DocumentTools().landmarkEditors.erase(1); }

    bool IsInLandmarkMode() const override { return true; }
    int GetLandmarkCount() const override { return static_cast<int>(points.size()); }
    int GetSelectedLandmark() const override { return selected; }
    void AddLandmark(float x, float y) override { points.emplace_back(x, y); }
    void EditLandmark(int) override {}
    void RemoveLandmark(int index) override { points.erase(points.begin() + index); }
    void RemoveAllLandmarks() override { points.clear(); }

    std::vector<wxRealPoint> points;
    int selected = kNoLandmark;
};

struct Verification : IVerificationDisplay
{
    Verification() { DocumentTools().verification = this; }
    ~Verification() override { DocumentTools().verification = nullptr; }

    int GetStage() const override { return stage; }
    Switches& GetDisplaySwitches() override { return switches; }
    bool IsThresholdedViewShown() const override { return false; }
    void ToggleThresholdedView(bool inspectPage) override { toggledInspectPage = inspectPage; }

    int stage = 0;
    Switches switches;
    bool toggledInspectPage = false;
};

using ToolCommands = DocumentTest;

TEST_F(ToolCommands, ReachOnlyTheWindowThatTheImageIsBoundTo)
{
    PkvImgDoc& document = Open(Ramp(8, 8));
    Landmarks landmarks;
    document.SetCalibrationToolIndex(0);
    EXPECT_FALSE(studio.CanRun(Command::LandmarkAdd));
    document.SetCalibrationToolIndex(1);
    EXPECT_FALSE(studio.CanRun(Command::LandmarkRemoveAll));
    document.SetContextPosition({3, 5});
    studio.Run(Command::LandmarkAdd);
    EXPECT_THAT(landmarks.points, ElementsAre(wxRealPoint(3, 5)));
    EXPECT_FALSE(studio.CanRun(Command::LandmarkRemove));
    landmarks.selected = 0;
    studio.Run(Command::LandmarkRemove);
    EXPECT_THAT(landmarks.points, IsEmpty());

    Verification verification;
    studio.Run(Command::ShowTexts);
    EXPECT_FALSE(verification.switches.showTexts);
    document.SetOCVMode(true);
    std::vector<std::string> offered;
    for (verification.stage = 0; verification.stage <= 7; ++verification.stage)
        offered.push_back(std::string(studio.CanRun(Command::ShowObjects), 'o') +
                          std::string(studio.CanRun(Command::ShowChars), 'c') +
                          std::string(studio.CanRun(Command::ShowTexts), 't'));
    EXPECT_THAT(offered, ElementsAre("", "", "o", "o", "oc", "ct", "ct", "ct"));
    verification.stage = 7;
    studio.Run(Command::ShowTexts);
    studio.Run(Command::ViewThresholdedImage);
    EXPECT_TRUE(verification.switches.showTexts && verification.toggledInspectPage);
}

} // namespace
} // namespace Veltrane::Testing
