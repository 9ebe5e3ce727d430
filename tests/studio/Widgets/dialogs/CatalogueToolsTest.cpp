#include "ToolFixture.h"
#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/BlobHandler.h"
#include "documents/PkvImgDoc.h"
#include "documents/lists/ImageListManager.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <gmock/gmock.h>

#include <wx/notebook.h>

// The tools of the catalogue in their dialogs, as a user drives them.

namespace Veltrane::AbxVeraZizovi::Widgets
{
namespace
{

using testing::HasSubstr;

SinglePanelDialog& DialogOf(const std::string& name)
{
    auto* dialog = dynamic_cast<SinglePanelDialog*>(FindTopLevel(name));
    EXPECT_TRUE(dialog) << name;
    return *dialog;
}

class CatalogueTools : public testing::Test
{
protected:
    CatalogueTools()
    {
        studio.OpenImage("Grey", MakeImage(64, 48, [](int x, int y) { return x > 20 && y > 10 ? 200 : 20; }));
        // A red patch on the left, a blue one on the right.
        studio.OpenImage("Colour", MakeImage<Ambrix::EC24>(64, 48, [](int x, int y) {
                             if (y < 10 || y > 30)
                                 return Ambrix::EC24(0, 0, 0);
                             return x < 30 ? Ambrix::EC24(250, 4, 2) : Ambrix::EC24(2, 4, 250);
                         }));
    }

    ECodedImage2Handler& OpenBlobTool(const std::string& source)
    {
        OpenToolDialog("codedImage1", ToolPaths::kBlobs);
        dialog = &DialogOf("codedImage1");
        Choose(*dialog, "Source Image", source);
        return dynamic_cast<ECodedImage2Handler&>(*dialog->GetHandler());
    }

    Studio studio{{RegisterToolDialogs}};
    SinglePanelDialog* dialog = nullptr;
};

TEST_F(CatalogueTools, EveryToolOpensRunsAndCloses)
{
    const std::pair<const char*, const char*> tools[] = {
        {ToolPaths::kHistogram, "Grey"},      {ToolPaths::kCanny, "Grey"},
        {ToolPaths::kHarris, "Grey"},         {ToolPaths::kHitAndMiss, "Grey"},
        {ToolPaths::kGreyStatistics, "Grey"}, {ToolPaths::kColourStatistics, "Colour"},
        {ToolPaths::kMinMax, "Grey"},
    };
    for (const auto& [path, source] : tools)
    {
        OpenToolDialog("tool1", path);
        SinglePanelDialog& tool = DialogOf("tool1");
        Choose(tool, "Source Image", source);
        EXPECT_EQ(tool.GetHandler()->GetProperty(tool.GetHandler()->GetSourceImageKey()).text, source) << path;
        EXPECT_FALSE(TryFind<wxNotebook>(tool)) << path;
        tool.Destroy();
        Pump();
    }
}

TEST_F(CatalogueTools, TheBlobToolGoesThroughEveryMethodAndClosesWithItsWindowsOpen)
{
    ECodedImage2Handler& tool = OpenBlobTool("Grey");
    const wxNotebook& pages = Find<wxNotebook>(*dialog);
    StringList titles;
    for (size_t page = 0; page < pages.GetPageCount(); ++page)
        titles.push_back(pages.GetPageText(page).ToStdString());
    EXPECT_EQ(titles, (StringList{"Encoder", "Selection", "Holes", "Advanced"}));
    Click(*dialog, "Encode");
    EXPECT_EQ(tool.GetTitle(), "1 objects - codedImage1");

    for (const char* method : {"ColorRangeThreshold", "ColorSingleThreshold", "GrayscaleDoubleThreshold", "ImageRange",
                               "ReferenceImage", "LabeledImage", "GrayscaleSingleThreshold"})
    {
        Choose(*dialog, "Method", method);
        EXPECT_THAT(tool.GetSubHandler("SegmentationMethod")->GetName(), HasSubstr(method));
    }

    // A reference image that is closed is no longer read.
    studio.NewImage("Reference", 64, 48);
    Choose(*dialog, "Method", "ReferenceImage");
    tool.GetSubHandler("SegmentationMethod")->SetProperty("ReferenceImage", "Reference");
    Click(*dialog, "Encode");
    for (TalvekStudio::PkvImgDoc* document : TalvekStudio::ImageDocuments())
        if (document->GetName() == "Reference")
            TalvekStudio::theApp().Documents().Close(*document);
    Pump();
    EXPECT_THROW(tool.ExecuteOperation({"Encode", "Encoder"}), VeraZizoviException);
    EXPECT_EQ(tool.GetRowCount(), 0);

    Choose(*dialog, "Method", "GrayscaleSingleThreshold");
    Click(*dialog, "Encode");
    Click(*dialog, "Results");
    Click(*dialog, "Threshold > ...");
    dialog->Close();
    Pump();
    EXPECT_FALSE(FindTopLevel("codedImage1"));
}

// A method's images follow the type of the tool's source, which the method's own handler does not hold.
TEST_F(CatalogueTools, TheReferenceImageOffersTheImagesOfTheSourceType)
{
    ECodedImage2Handler& tool = OpenBlobTool("Grey");
    studio.NewImage("Reference", 64, 48);
    Choose(*dialog, "Method", "ReferenceImage");
    // The button shows its label whole, inside the theme's padding.
    const auto& dots = Find<wxButton>(*dialog, "Reference > ...");
    const int needed = dots.GetTextExtent("...").x + ButtonFrameWidth();
    EXPECT_GE(dots.GetSize().x, needed);
    EXPECT_LE(dots.GetSize().x, needed * 3 / 2);
    Click(*dialog, "Reference > ...");
    wxWindow& images = *dialog->GetChildren().back();
    EXPECT_THAT(ItemsOf(images, "Reference"), testing::IsSupersetOf({"Grey", "Reference"}));
    EXPECT_THAT(ItemsOf(images, "Reference"), testing::Not(testing::Contains("Colour")));
    Choose(images, "Reference", "Reference");
    Click(images, "OK");
    EXPECT_EQ(tool.GetSubHandler("SegmentationMethod")->GetProperty("ReferenceImage").text, "Reference");
}

TEST_F(CatalogueTools, TheGreyThresholdDialogShowsTheLevelThatTheAutomaticModeFinds)
{
    OpenBlobTool("Grey");
    Click(*dialog, "Threshold > ...");
    wxWindow& threshold = *dialog->GetChildren().back();
    Pump();
    // Two levels, 20 and 200: every level between them splits the pixels alike, and the lowest wins.
    EXPECT_EQ(TextOf(threshold, "Absolute level"), "21");
    SaveScreenshot("grey-threshold");
    Click(threshold, "Cancel");
}

TEST_F(CatalogueTools, AColourRangeAroundRedFindsTheRedPatchAndCancelKeepsIt)
{
    ECodedImage2Handler& tool = OpenBlobTool("Colour");
    Choose(*dialog, "Method", "ColorRangeThreshold");

    Click(*dialog, "Threshold > ...");
    wxWindow& range = *dialog->GetChildren().back();
    for (const auto& [field, value] : {std::pair{"Threshold > R", "255"},
                                       {"Threshold > G", "0"},
                                       {"Threshold > B", "0"},
                                       {"Tolerance > R", "10"},
                                       {"Tolerance > G", "10"},
                                       {"Tolerance > B", "10"}})
        Enter(range, field, value);
    Click(range, "OK");
    Pump();
    EXPECT_THAT(studio.Script(),
                HasSubstr("codedImage1Encoder.GetColorRangeThresholdSegmenter().SetLowThreshold(EC24(245, 0 ,0));"));

    Click(*dialog, "Encode");
    ASSERT_EQ(tool.GetRowCount(), 1);
    EXPECT_LT(tool.GetObjectSelection().GetElement(0)->GravityCenterX(), 30); // the red patch
    EXPECT_EQ(tool.GetObjectSelection().GetAttachedImage(), nullptr); // the pixel features read grey images alone

    const std::string before = studio.Script();
    Click(*dialog, "Threshold > ...");
    wxWindow& cancelled = *dialog->GetChildren().back();
    Enter(cancelled, "Threshold > B", "250");
    Click(cancelled, "Cancel");
    Pump();
    EXPECT_EQ(studio.Script(), before);
    EXPECT_EQ(tool.GetSubHandler("SegmentationMethod")->GetProperty("Threshold").colour,
              (PropertyValue::Colour{0, 0, 255}));
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi::Widgets
