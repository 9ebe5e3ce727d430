#include "ToolFixture.h"
#include "Widgets/controls/objects/ImageThumbnail.h"
#include "documents/PkvImgDoc.h"
#include "documents/PkvVectorDoc.h"
#include "documents/lists/ImageListManager.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

using ObjectControls = ToolTest;

int CentreLevel(wxWindow& root, const std::string& label)
{
    const wxImage picture = Screenshot(Find<ImageThumbnail>(root, label));
    return picture.GetGreen(picture.GetWidth() / 2, picture.GetHeight() / 2);
}

TEST_F(ObjectControls, ImagesAreChosenByTheirExactNameAndForgottenWhenClosed)
{
    TalvekStudio::PkvImgDoc& part = OpenRamp("part");
    part.AddRoi(*part.GetImage(), 20, 20, 150, 120, "R1");
    OpenRamp("Part");
    studio.NewImage("colour", 8, 8, TalvekStudio::ImageType::Color);
    wxWindow& window = Open({Stack({Source(true), GreyImage("DestinationImage", true)})}, false);
    EXPECT_THAT(ItemsOf(window, "SourceImage"), ElementsAre("Part", "colour", "part", "- R1"));
    EXPECT_THAT(ItemsOf(window, "DestinationImage"), IsEmpty());
    EXPECT_FALSE(IsEnabled(window, "Mask"));

    tool->SetProperty("SourceImage", "part");
    EXPECT_EQ(TextOf(window, "SourceImage"), "part");
    Choose(window, "SourceImage", "- R1");
    EXPECT_EQ(tool->Text("SourceImage"), "R1");
    EXPECT_THAT(ItemsOf(window, "DestinationImage"), ElementsAre("Part", "part", "- R1"));
    Choose(window, "Mask", "(No mask)");
    EXPECT_EQ(tool->Text("SourceImage.Mask"), "");
    Choose(window, "Mask", "- R1");
    EXPECT_EQ(tool->Text("SourceImage.Mask"), "R1");

    Choose(window, "DestinationImage", "Part");
    Click(window, "Same as source");
    EXPECT_EQ(tool->Text("DestinationImage"), "Source::0");
    EXPECT_FALSE(IsEnabled(window, "DestinationImage") || IsEnabled(window, "DestinationImage > New image"));
    SaveScreenshot("images");
    Click(window, "Same as source");
    EXPECT_EQ(tool->Text("DestinationImage"), "Part");

    part.RemoveRoi(ImageListManager::FindImage("R1"));
    EXPECT_EQ(tool->Text("SourceImage") + tool->Text("SourceImage.Mask"), "");
    EXPECT_EQ(TextOf(window, "Mask"), "(No mask)");
}

TEST_F(ObjectControls, ANewImageBecomesTheImageOrByItsNameTheMask)
{
    wxWindow& window = Open({Stack({Source(true), GreyImage("DestinationImage")})}, false);
    for (const auto& [control, name] : {std::pair{"SourceImage", "first"},
                                        {"SourceImage", "TheMASK"},
                                        {"DestinationImage", "second"},
                                        {"DestinationImage", "mask2"}})
    {
        studio.WillName(name);
        Click(window, std::string(control) + " > New image");
    }
    OpenRamp("elsewhere");
    EXPECT_EQ(tool->Text("SourceImage"), "first");
    EXPECT_EQ(tool->Text("SourceImage.Mask"), "TheMASK");
    EXPECT_EQ(tool->Text("DestinationImage"), "second");
}

TEST_F(ObjectControls, SteppingThroughFilesRunsTheToolAndWarnsOfEachFailureOnce)
{
    const StringList files = {studio.File("a.png"), studio.File("b.png"), studio.File("missing.png")};
    MakeImage(300, 300, [](int, int) { return 50; }).Save(files[0]);
    MakeImage(300, 300, [](int, int) { return 200; }).Save(files[1]);
    wxWindow& window = Open({Stack({Source(false)})});
    studio.WillChooseFiles(files);
    studio.WillName("series");
    Click(window, "Open image");
    EXPECT_EQ(CentreLevel(window, {}), 50);
    EXPECT_FALSE(IsEnabled(window, "SourceImage file-previous"));

    tool->refused = "Rerun";
    Click(window, "SourceImage file-next");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Refused"));
    EXPECT_EQ(CentreLevel(window, {}), 200);
    Click(window, "SourceImage file-next");
    EXPECT_EQ(studio.TakeMessageTexts().size(), 1u);
    EXPECT_FALSE(IsEnabled(window, "SourceImage file-next"));
}

TEST_F(ObjectControls, TheRoiListFollowsTheSourceAlsoOnAHiddenPage)
{
    TalvekStudio::PkvImgDoc& part = OpenRamp("part");
    part.AddRoi(*part.AddRoi(*part.GetImage(), 20, 20, 150, 120, "R1"), 5, 5, 50, 50, "R2");
    const VariableDesc book =
        Shown(PresentationKind::ChoiceBook, Var(ValueKind::StringEnum, "Using", [](auto& v) {
                  v.EnumStr = {"Layer",
                               {{"Layer", {Rows({Var(ValueKind::Int32, "Index")})}},
                                {"Rectangle", {Rows({Shown(PresentationKind::SubRoi, GreyImage("Area"))})}}}};
              }));
    wxWindow& window = Open({Stack({Source(false)}), Box({book})});
    Choose(window, "SourceImage", "part");
    Choose(window, "Using", "Rectangle");
    EXPECT_THAT(ItemsOf(window, "Area"), ElementsAre("- R1", "- R2"));
    Choose(window, "Area", "- R2");
    EXPECT_EQ(tool->Text("Area"), "R2");
    SaveScreenshot("sub-roi");

    tool->SetProperty("SourceImage", "");
    EXPECT_THAT(ItemsOf(window, "Area"), IsEmpty());
    EXPECT_EQ(tool->Text("Area"), "");

    // A tool that refuses the empty name, once its source has gone, warns of nothing; a refused choice still warns.
    Choose(window, "SourceImage", "part");
    Choose(window, "Area", "- R1");
    tool->refused = "Area";
    Choose(window, "Area", "- R2");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Refused"));
    tool->SetProperty("SourceImage", "");
    EXPECT_THAT(studio.TakeMessageTexts(), IsEmpty());
}

TEST_F(ObjectControls, VectorsOfTheAcceptedTypeAreListedAndCreated)
{
    OpenRamp("part");
    studio.NewVector("profile", TalvekStudio::VectorType_BW8);
    wxWindow& window = Open({Stack({Source(true), Var(ValueKind::Vector, "DestinationVector", [](auto& v) {
                                        v.VectorRule = {{ImageType::BW8, {VectorType::Histogram}}};
                                    })})});
    Click(window, "New vector"); // asks nothing without a source
    Choose(window, "SourceImage", "part");
    studio.WillName("mine");
    Click(window, "New vector");
    TalvekStudio::PkvVectorDoc& another = studio.NewVector("another", TalvekStudio::VectorType_Histogram);
    EXPECT_THAT(ItemsOf(window, "DestinationVector"), ElementsAre("another", "mine"));
    EXPECT_EQ(tool->Text("DestinationVector"), "mine");

    studio.WillName("histogramOfThePartInTheLeftHalf"); // the window makes room for it
    Click(window, "New vector");
    Pump();
    const auto& list = Find<wxChoice>(window, "DestinationVector");
    EXPECT_GE(list.GetSize().x, list.GetBestSize().x);
    SaveScreenshot("vector");

    Choose(window, "DestinationVector", "another");
    TalvekStudio::theApp().Documents().Close(another);
    EXPECT_EQ(tool->Text("DestinationVector"), "");
}

} // namespace

} // namespace Veltrane::AbxVeraZizovi::Widgets
