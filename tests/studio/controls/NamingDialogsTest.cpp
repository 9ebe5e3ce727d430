#include "controls/NamingDialogs.h"

#include "support/studio/Studio.h"

#include <wx/radiobut.h>

using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::StartsWith;

namespace
{

const char kName[] = "Variable name";
const auto kNameInUse = StartsWith("An object already uses this variable name");

TEST(NamingDialogs, ClassDialogRefusesBadNamesAndOnlyCancelCancels)
{
    Studio studio;
    const auto run = [&](std::function<void(wxDialog&)> work) {
        studio.WillRunDialog(std::move(work));
        PkvNewClassDlg dialog("New EOCR", "EOCR", 1);
        return dialog.DoModal() ? dialog.VariableName() : "cancelled";
    };
    EXPECT_EQ(run([](wxDialog& dialog) { Click(dialog, "Cancel"); }), "cancelled");
    EXPECT_EQ(run([](wxDialog& dialog) { PressKey(dialog, WXK_ESCAPE); }), "EOCR1");
    const auto refusedTwice = [](wxDialog& dialog) {
        auto& name = Find<wxTextCtrl>(dialog, kName);
        EXPECT_TRUE(WaitUntil([&] { return name.HasFocus() && name.GetStringSelection() == "EOCR1"; }));
        Click(dialog, "OK");
        Type(dialog, kName, "");
        dialog.Close();
        EXPECT_EQ(TextOf(dialog, kName), "EOCR1");
        Type(dialog, kName, "eocr1");
        dialog.Close();
    };
    EXPECT_EQ(run(refusedTwice), "eocr1");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(kNameInUse, "You must enter a variable name before closing !"));
}

// The window manager cuts a title that does not fit short, and "New ECan...Detector" names no tool.
TEST(NamingDialogs, AreAsWideAsTheirTitleNeeds)
{
    Studio studio;
    for (const auto& [title, widened] :
         {std::pair{"New ECannyEdgeDetector", true}, {"New EHarrisCornerDetector", true}, {"New EOCR", false}})
    {
        PkvNewClassDlg dialog(title, "EOCR", 1);
        const wxFont bold = dialog.GetFont().Bold();
        int width = 0, height = 0;
        dialog.GetTextExtent(title, &width, &height, nullptr, nullptr, &bold);
        // The bold text, an icon and buttons at least as high as it; a short title leaves the dialog as it was.
        EXPECT_GE(dialog.GetClientSize().x, width + 4 * height) << title;
        EXPECT_EQ(dialog.GetClientSize().x > dialog.GetSizer()->CalcMin().x, widened) << title;
    }
}

TEST(NamingDialogs, ANameThatTheScriptCouldNotDeclareIsRefused)
{
    Studio studio;
    const std::vector<std::string> refused = {"100000", "2nd", "my finder", "finder-1", "int", "class", "Größe"};
    studio.WillRunDialog([&](wxDialog& dialog) {
        for (const std::string& name : refused)
        {
            Type(dialog, kName, name);
            Click(dialog, "OK");
            EXPECT_EQ(TextOf(dialog, kName), "EMatcher1") << name;
        }
        Type(dialog, kName, "_nan2");
        Click(dialog, "OK");
    });
    PkvNewClassDlg dialog("New EMatcher", "EMatcher", 1);
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.VariableName(), "_nan2");
    EXPECT_EQ(studio.TakeMessageTexts(),
              std::vector<std::string>(refused.size(), "A variable name begins with a letter or '_' and holds only "
                                                       "letters, digits and '_', and no C++ keyword ! \n Please "
                                                       "enter another name !"));
    EXPECT_FALSE(theApp().State().variableNames.contains("100000"));
}

TEST(NamingDialogs, ARefusedSizeDoesNotUseUpTheName)
{
    Studio studio;
    theApp().State().counters[Counter::Image] = 4;
    studio.WillRunDialog([](wxDialog& dialog) {
        SaveScreenshot("new-image");
        Click(dialog, "Color");
        Type(dialog, "Width", "");
        Click(dialog, "OK");
        Click(dialog, "OK");
    });
    PkvNewImageDlg image(ImageType::Any, 64, 48);
    ASSERT_TRUE(image.DoModal());
    EXPECT_EQ(std::tuple(image.VariableName(), image.Width(), image.Height(), image.Type()),
              std::tuple("EC24Image5", 512, 48, ImageType::Color));

    studio.WillRunDialog([](wxDialog& dialog) {
        for (const char* side : {"8", "0", "7"})
        {
            Type(dialog, "Height", side);
            Click(dialog, "OK");
        }
    });
    PkvNewKernelDlg kernel;
    ASSERT_TRUE(kernel.DoModal());
    EXPECT_EQ(std::tuple(kernel.VariableName(), kernel.Width(), kernel.Height()), std::tuple("EKernel1", 3, 7));
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must enter an image width before closing !",
                                                       StartsWith("Invalid kernel"), StartsWith("Invalid kernel")));
}

TEST(NamingDialogs, VectorDialogOffersTheAllowedTypes)
{
    Studio studio;
    theApp().State().counters[Counter::HistogramVector] = 2;
    studio.WillRunDialog([](wxDialog& dialog) {
        SaveScreenshot("new-vector");
        EXPECT_EQ(TextOf(dialog, kName), "EPeakVector1");
        EXPECT_FALSE(IsEnabled(dialog, "BW8"));
        int checked = 0;
        for (const char* type : {"BW8", "BW16", "BW32", "C24", "BW8Histogram", "Path", "BW8Path", "C24Path", "Peaks"})
            checked += Find<wxRadioButton>(dialog, type).GetValue();
        EXPECT_EQ(checked, 1);
        Click(dialog, "BW8Histogram");
        Click(dialog, "OK");
    });
    PkvNewVectDlg vector(VectorType_Histogram | VectorType_Peaks);
    ASSERT_TRUE(vector.DoModal());
    EXPECT_EQ(vector.VariableName(), "EBWHistogramVector3");
    EXPECT_EQ(vector.Type(), VectorType_Histogram);
}

TEST(NamingDialogs, GaugeDialogGivesTheWorldShapeChosenInItsSortedList)
{
    struct World : wxFrame, StudioWindow
    {
        explicit World(const WindowSite& site) : wxFrame(site.parent, wxID_ANY, site.Title()), StudioWindow(this, site)
        {
        }
    };
    Studio studio({[](WindowTable& table) { table.Add<World>(WindowKind::WorldShape); }});
    const World& top = studio.Open<World>(WindowKind::WorldShape, "Top");
    studio.Open(WindowKind::WorldShape, "side");
    studio.WillRunDialog([](wxDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "World Shape"), "side");
        Choose(dialog, "World Shape", "Top");
        Click(dialog, "OK");
    });
    PkvNewGaugeDlg gauge("New ELineGauge", "ELineGauge", 1);
    ASSERT_TRUE(gauge.DoModal());
    EXPECT_EQ(gauge.WorldShape(), &top);
}

} // namespace
