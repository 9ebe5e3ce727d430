#include "studio/tools/codes/CodeToolFixture.h"

#include "controls/Edits.h"
#include "core/Zarn.h"
#include "documents/view/PkvImgView.h"
#include "tools/codes/barcode/BarCodeSymbologies.h"
#include "tools/codes/barcode/PkvEBarCodeFrame.h"
#include "tools/codes/barcode/PkvEBarCodePages.h"

#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

TEST(BarCodeSymbologiesTest, MasksBecomeTheShorterExpression)
{
    const auto standard = [](std::initializer_list<const char*> captions) {
        std::uint32_t mask = kStandardFamilyBit;
        for (const SymbologyBox& box : StandardSymbologyBoxes())
            for (const char* caption : captions)
                mask |= std::string(caption) == box.caption ? box.bit : 0;
        return FormatStandardSymbologies(mask);
    };
    EXPECT_EQ(FormatStandardSymbologies(0x7FD), "ESymbologies_Standard");
    EXPECT_EQ(FormatStandardSymbologies(0x7FD & ~0x100 & ~0x400),
              "ESymbologies_Standard & ~ESymbologies_Msi & ~ESymbologies_UpcE");
    EXPECT_EQ(standard({"Codabar", "EAN 13"}), "ESymbologies_Codabar | ESymbologies_Ean13");
    EXPECT_EQ(standard({"Codabar", "Code 128", "Code 39", "EAN 13"}),
              "ESymbologies_Codabar | ESymbologies_Code128 | ESymbologies_Code39 | ESymbologies_Ean13");
    EXPECT_THAT(standard({"Codabar", "Code 128", "Code 39", "EAN 13", "MSI"}),
                testing::StartsWith("ESymbologies_Standard & ~"));
    EXPECT_EQ(FormatStandardSymbologies(0), "0");

    std::uint32_t additional = kAdditionalFamilyBit;
    for (int index = 0; index < 12; ++index)
        additional |= AdditionalSymbologyBoxes()[index].bit;
    EXPECT_THAT(FormatAdditionalSymbologies(additional), testing::StartsWith("ESymbologies_BinaryCode | "));
    additional |= AdditionalSymbologyBoxes()[12].bit;
    EXPECT_THAT(FormatAdditionalSymbologies(additional), testing::StartsWith("ESymbologies_Additional & ~"));
    EXPECT_THAT(FormatAdditionalSymbologies(additional), HasSubstr("& ~EESymbologies_Rss14Limited"));
}

/// EAN 13 5901234123457 at 3 pixels a module, with room around it.
EImageBW8 Ean13()
{
    const ModulePattern bars = EncodeWithZint(BARCODE_EANX, "590123412345");
    return RenderSymbol(bars, {.scale = 3, .rowHeight = 90, .margin = 12, .width = 420, .height = 200}).image;
}

class BarCodeToolTest : public CodeToolTest
{
protected:
    PkvEBarCodeFrame& OpenTool() { return studio.Open<PkvEBarCodeFrame>(WindowKind::BarCode, "bc"); }

    static std::vector<std::string> Rows(PkvEBarCodeFrame& tool, int column)
    {
        wxListCtrl& list = tool.ResultsPage().List();
        std::vector<std::string> rows;
        rows.reserve(list.GetItemCount());
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, column).utf8_string());
        return rows;
    }

    static int DecodedRows(PkvEBarCodeFrame& tool)
    {
        wxListCtrl& list = tool.ResultsPage().List();
        int decoded = 0;
        for (int row = 0; row < list.GetItemCount(); ++row)
            decoded += list.GetItemTextColour(row) != wxColour(255, 0, 0);
        return decoded;
    }
};

TEST_F(BarCodeToolTest, AutoReadFindsTheCodeInAnRoiAndTheScriptReadsTheSame)
{
    const std::string blank = studio.File("blank.png");
    MakeImage(420, 200, [](int, int) { return 255; }).Save(blank);
    const std::string bars = studio.File("bars.png");
    Ean13().Save(bars);
    PkvImgDoc& document = studio.OpenFiles("Shelf", {bars, blank});
    document.AddRoi(*document.GetImage(), 10, 10, 400, 180, "Label");
    PkvEBarCodeFrame& tool = OpenTool();
    NewStatements();

    Choose(tool, "Source Image", "- Label (10, 10) (400, 180)");
    EXPECT_EQ(TextOf(tool, "Decoded Symbology > Symbology"), "EAN 13");
    EXPECT_EQ(tool.ResultsPage().List().GetItemCount(), 9);
    EXPECT_THAT(Rows(tool, 1), testing::Contains("5901234123457"));
    EXPECT_EQ(DecodedRows(tool), 1);
    EXPECT_TRUE(tool.ResultsValid());
    EXPECT_TRUE(document.GetBarCodeMode());
    EXPECT_EQ(Find<wxNotebook>(tool).GetPageText(1), "Results (1/9)");

    Click(tool, "Read");
    const std::vector<std::string> statements = NewStatements();
    EXPECT_THAT(statements, testing::Contains("bc.Read(&Label, barCodeText);"));
    SaveScreenshot("bar-code-tool");
    const Replay replay(studio.Script(), "Print(barCodeText);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Output(), "5901234123457\n");

    Click(tool, "Source Image next");
    EXPECT_EQ(DecodedRows(tool), 0);
    EXPECT_FALSE(tool.ResultsValid());
    EXPECT_EQ(TextOf(tool, "Decoded Symbology > Symbology"), "");
    EXPECT_FALSE(IsEnabled(tool, "Index"));
}

TEST_F(BarCodeToolTest, ReadsWhereTheRectangleIsAndRecordsItOnce)
{
    studio.OpenImage("Bars", Ean13());
    PkvEBarCodeFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Bars"); // located by the auto-read
    SelectPage(tool, "Read");
    EXPECT_TRUE(tool.ResultsValid());
    const std::string centerX = TextOf(tool, "Center X");

    Type(tool, "Center X", "40"); // off the bars
    EXPECT_FALSE(tool.ResultsValid());
    Type(tool, "Center X", centerX);
    EXPECT_TRUE(tool.ResultsValid());
    EXPECT_EQ(TextOf(tool, "Decoded Symbology > Symbology"), "EAN 13");

    NewStatements();
    Click(tool, "Read");
    const std::vector<std::string> first = NewStatements();
    EXPECT_THAT(first, testing::Contains("bc.SetKnownLocation(true);"));
    EXPECT_THAT(first, testing::Contains(testing::StartsWith("bc.SetCenterXY(")));
    Click(tool, "Read");
    EXPECT_THAT(NewStatements(), ElementsAre("bc.Read(&Bars, barCodeText);"));

    const Replay replay(studio.Script(), "Print(barCodeText);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Output(), "5901234123457\n");
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
}

TEST_F(BarCodeToolTest, TheFirstRectangleFillsEveryFieldAndSizingMovesTheReadingArea)
{
    PkvEBarCodeFrame& tool = OpenTool();
    SelectPage(tool, "Read");
    std::vector<std::string> fields;
    for (const char* field :
         {"Center X", "Center Y", "Size X", "Size Y", "Angle", "Reading Center X", "Reading Size X", "Reading Size Y"})
        fields.push_back(TextOf(tool, field));
    EXPECT_THAT(fields, ElementsAre("256", "256", "400", "100", "0", "0", "110", "80"));

    Type(tool, "Size X", "200");
    const auto& area = dynamic_cast<const ERectangleShape&>(*tool.Reader().GetDaughter(0));
    EXPECT_FLOAT_EQ(area.GetSizeX(), 1.1f * 200);
    Type(tool, "Reading Size X", "0"); // not yet a size
    EXPECT_FLOAT_EQ(area.GetSizeX(), 1.1f * 200);
    Type(tool, "Reading Size X", "50");
    EXPECT_FLOAT_EQ(area.GetSizeX(), 100);

    Zarn::SetAngleUnit(EAngleUnit_Radians);
    theApp().NotifyOptionsChanged();
    EXPECT_NE(TryFind<wxStaticText>(tool, "(rad.)"), nullptr);
    Zarn::SetAngleUnit(EAngleUnit_Degrees);
}

TEST_F(BarCodeToolTest, DraggingTheRectangleReadsWhereItLies)
{
    PkvImgDoc& document = studio.OpenImage("Bars", Ean13());
    PkvEBarCodeFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Bars");
    SelectPage(tool, "Read");
    SaveScreenshot("bar-code-read");
    const wxPoint center(std::stoi(TextOf(tool, "Center X")), std::stoi(TextOf(tool, "Center Y")));
    PkvImgView& view = *PkvImgView::Of(document);

    Drag(view, center, center + wxPoint(0, 90));
    EXPECT_FALSE(tool.ResultsValid());
    EXPECT_EQ(std::stoi(TextOf(tool, "Center Y")), center.y + 90);
    Drag(view, center + wxPoint(0, 90), center);
    EXPECT_TRUE(tool.ResultsValid());
    EXPECT_EQ(TextOf(tool, "Decoded Symbology > Symbology"), "EAN 13");
}

TEST_F(BarCodeToolTest, EveryEnabledSymbologyHasItsRow)
{
    studio.OpenImage("Bars", Ean13());
    PkvEBarCodeFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Bars");
    SelectPage(tool, "Symbologies");
    Click(tool, "EAN 13");
    EXPECT_EQ(tool.ResultsPage().List().GetItemCount(), 8);
    EXPECT_EQ(DecodedRows(tool), 0);
    Click(tool, "Toggle All Additional");
    EXPECT_EQ(tool.Reader().GetAdditionalSymbologies(), std::uint32_t{ESymbologies_Additional}); // hidden ones too
    EXPECT_EQ(tool.ResultsPage().List().GetItemCount(), 8 + 26);
    SaveScreenshot("bar-code-symbologies");
    SelectPage(tool, "Results (0/34)");
    SaveScreenshot("bar-code-results");

    NewStatements();
    SelectPage(tool, "AutoRead");
    Click(tool, "Read");
    EXPECT_THAT(NewStatements(),
                testing::Contains("bc.SetStandardSymbologies(ESymbologies_Standard & ~ESymbologies_Ean13);"));
}

} // namespace
