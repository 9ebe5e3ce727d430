#include "framework/VeraZizoviException.h"
#include "imaging/color/EColorLookup.h"
#include "imaging/statistics/AutoThreshold.h"
#include "shell/kit/ColorLookups.h"
#include "shell/kit/OperationSteps.h"
#include "shell/kit/PixelReads.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

TEST(PixelReads, ReachTheWholeTopImageAndNothingBeyondIt)
{
    EImageBW8 image = MakeImage(8, 6, [](int x, int y) { return 10 * y + x; });
    const EROIBW8 roi(&image, 5, 2, 2, 2), unattached;
    const auto read = [](const EROIBW8& from, int x, int y) -> std::string {
        try
        {
            return std::to_string(ReadPixelBW8(&from, x, y));
        }
        catch (const Veltrane::AbxVeraZizovi::VeraZizoviException& failure)
        {
            return failure.what();
        }
    };
    EXPECT_THAT((std::vector{read(roi, 1, 1), read(roi, -5, 3), read(unattached, 0, 0)}),
                ElementsAre("36", "50", "Unable to access image data!"));
    EXPECT_THAT(
        (std::vector{read(roi, 3, 0), read(roi, 0, 4), read(roi, -6, 0), read(image, 0, -1), read(roi, INT_MAX, 0)}),
        testing::Each("Source image too small!"));
}

TEST(PixelReads, AutoThresholdTakesAnUnknownModeForIsodata)
{
    const EImageBW8 image = MakeImage(10, 10, [](int x, int) { return x < 9 ? 40 : 200; });
    EXPECT_NEAR(GetAutoThreshold(&image, EThresholdMode_Relative), 120, 1);
    EXPECT_EQ(GetAutoThreshold(nullptr, EThresholdMode_MinResidue), 0);
}

TEST(ImageSizing, RecordsTheCallThatEachLanguageNames)
{
    Studio studio;
    EImageBW8 source(30, 20), destination;
    source.SetTitle("source");
    destination.SetTitle("destination");
    const std::pair<Command, std::string> languages[] = {
        {Command::UseCpp, "destination.SetSize(&source);"},
        {Command::UseCSharp, "destination.SetSize(source);"},
        {Command::UseVisualBasic, "destination.SetSizeFromROI source"}};
    for (const auto& [language, line] : languages)
    {
        studio.Run(language);
        EXPECT_EQ(SetSizeFromImage(&destination, &source), EError_Ok);
        EXPECT_THAT(studio.Script(), testing::HasSubstr(line));
    }
    EXPECT_EQ(destination.GetWidth() * destination.GetHeight(), 600);
}

TEST(ColorLookups, FollowTheirWindows)
{
    struct LookupFrame : wxFrame, StudioWindow, ColorLookupWindow
    {
        explicit LookupFrame(const WindowSite& site) : wxFrame(site.parent, wxID_ANY, {}), StudioWindow(this, site) {}
        EColorLookup& Lookup() override { return lookup; }
        EColorLookup lookup;
    };
    Studio studio({[](WindowTable& table) { table.Add<LookupFrame>(WindowKind::ColorLookup); }});
    EColorLookup *first = nullptr, *second = nullptr;
    studio.WillCancelDialog();
    EXPECT_FALSE(CreateColorLookup(first));
    studio.WillName("First");
    studio.WillName("Second");
    ASSERT_TRUE(CreateColorLookup(first) && CreateColorLookup(second));
    EXPECT_EQ(FindColorLookupIndex(second), 1);

    wxDialog dialog(nullptr, wxID_ANY, {});
    auto* list = new wxChoice(&dialog, wxID_ANY);
    FillColorLookupCombo(list, second);
    EXPECT_THAT(list->GetStrings(), ElementsAre("First", "Second"));
    EXPECT_EQ(list->GetSelection(), 1);

    theApp().Windows().Find(WindowKind::ColorLookup, 0)->Dismiss();
    EXPECT_EQ(FindColorLookupIndex(first), kNoColorLookup);
    ValidateColorLookup(first);
    EXPECT_EQ(first, second);
}

} // namespace
