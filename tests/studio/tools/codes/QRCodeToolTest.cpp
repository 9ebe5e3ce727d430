#include "studio/tools/codes/CodeToolFixture.h"

#include "documents/view/PkvImgView.h"
#include "framework/ScriptGenerator.h"
#include "framework/VeraZizoviException.h"
#include "shell/kit/ImagePicker.h"
#include "tools/codes/qrcode/EQRCodeHandler.h"
#include "tools/codes/qrcode/PkvEQRCodeReadPage.h"
#include "tools/codes/qrcode/PkvQRCodeFrame.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::AbxVeraZizovi;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

ModulePattern HelloWorld()
{
    return EncodeWithQrEncode({{QrMode::Alphanumeric, "HELLO WORLD"}}, {.level = QrLevel::M});
}

TEST(QRCodeHandlerTest, VersionsStayOrderedAndWithinTheSymbolRange)
{
    struct Case
    {
        const char* property;
        unsigned minimum, maximum, typed, stored;
    };
    const Case cases[] = {
        {"MinimumVersion", 1, 20, 30, 20},         {"MaximumVersion", 5, 40, 2, 5},
        {"MinimumVersion", 1, 40, 4294967295, 40}, {"MaximumVersion", 1, 40, 4294967295, 40},
        {"MaximumVersion", 1, 30, 0, 1},
    };
    for (const Case& c : cases)
    {
        const NoRecordingPelk quiet;
        EQRCodeHandler handler("qr");
        handler.SetUInt32("MaximumVersion", c.maximum);
        handler.SetUInt32("MinimumVersion", c.minimum);
        handler.ClearChangedFlags();
        handler.SetUInt32(c.property, c.typed);
        EXPECT_EQ(handler.GetUInt32(c.property), c.stored) << c.property << " " << c.typed;
        EXPECT_TRUE(handler.IsPropertyChanged(c.property)); // what was typed differs, whatever was stored
    }
}

TEST(QRCodeHandlerTest, ClampsFractionsAndRejectsUnknownNames)
{
    const NoRecordingPelk quiet;
    EQRCodeHandler handler("qr");
    handler.SetFloat("MinimumScore", 1.5f);
    handler.SetFloat("MinimumIsotropy", -0.2f);
    EXPECT_EQ(handler.GetFloat("MinimumScore"), 1.f);
    EXPECT_EQ(handler.GetFloat("MinimumIsotropy"), 0.f);

    handler.SetEnumPropertyByText("ScanPrecision", "Fine");
    EXPECT_EQ(handler.GetEnum("ScanPrecision", true), "EQRCodeScanPrecision_Fine");
    EXPECT_EQ(handler.GetReader().GetScanPrecision(), EQRCodeScanPrecision_Fine);

    EXPECT_THROW(handler.SetUInt32("ScanPrecision", 2), VeraZizoviException);
    EXPECT_THROW(handler.GetFloat("MinimumVersion"), VeraZizoviException);
    EXPECT_THROW(handler.GetEnum("MinimumScore", false), VeraZizoviException);
}

class QRCodeToolTest : public CodeToolTest
{
protected:
    PkvQRCodeFrame& OpenTool() { return studio.Open<PkvQRCodeFrame>(WindowKind::QRCode, "qr"); }
};

TEST_F(QRCodeToolTest, ShowsWhatTheCodeSaysAndTheScriptReadsTheSame)
{
    PkvImgDoc& document = studio.OpenImage("Hello", SymbolsImage({HelloWorld()}, 6));
    PkvQRCodeFrame& tool = OpenTool();
    EXPECT_EQ(TextOf(tool, "Minimum Version"), ""); // empty until the first read
    NewStatements();

    theApp().State().unsavedChanges = false;
    Choose(tool, "Source Image", "Hello");
    EXPECT_TRUE(theApp().State().unsavedChanges); // exit still asks about the tool
    EXPECT_EQ(TextOf(tool, "Results"), "EQRCode 1");
    EXPECT_EQ(TextOf(tool, "Model"), "Model 2/2005");
    EXPECT_EQ(TextOf(tool, "Version"), "Version 1");
    EXPECT_EQ(TextOf(tool, "Level"), "Level M");
    EXPECT_EQ(TextOf(tool, "Unused Error Correction"), "1");
    EXPECT_EQ(TextOf(tool, "Coding"), "Basic");
    EXPECT_EQ(TextOf(tool, "Application Indicator"), "n/a");
    EXPECT_EQ(TextOf(tool, "Encoding"), "Alphanumeric");
    EXPECT_EQ(TextOf(tool, "Data"), "HELLO WORLD");
    EXPECT_TRUE(Find<wxCheckBox>(tool, "Is Reliable").GetValue());
    EXPECT_TRUE(document.GetQRCodeMode());
    EXPECT_EQ(tool.GetSelectedResultIndex(), 0);
    EXPECT_EQ(TextOf(tool, "Minimum Version"), "1");
    EXPECT_EQ(TextOf(tool, "Scan Precision"), "Automatic");
    Choose(tool, "Display As", "Byte");
    EXPECT_THAT(TextOf(tool, "Data"), testing::StartsWith("72,69,76,76,79,32"));

    Click(tool, "Read"); // as the picking did: the script reads it once
    Choose(tool, "Scan Precision", "Fine");
    Type(tool, "Minimum Score", "0.5");
    Click(tool, "Read");
    EXPECT_EQ(TextOf(tool, "Scan Precision"), "Fine");
    EXPECT_THAT(NewStatements(),
                ElementsAre("qr.SetSearchField(Hello);", "qrResult = qr.Read();", "qr.SetMinimumScore(0.50f);",
                            "qr.SetScanPrecision(EQRCodeScanPrecision_Fine);", "qr.SetSearchField(Hello);",
                            "qrResult = qr.Read();"));
    SaveScreenshot("qr-code-tool");

    const Replay replay(studio.Script(), "Print(qrResult.size(), qrResult[0].GetVersion());"
                                         "const auto& data = qrResult[0].GetDecodedStream().GetParts()[0].GetData();"
                                         "Print(std::string(data.begin(), data.end()));");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Output(), "1\n1\nHELLO WORLD\n");
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
}

TEST_F(QRCodeToolTest, ListsEveryCodeAndSaysWhenThereIsNone)
{
    const ModulePattern other = EncodeWithQrEncode({{QrMode::Byte, "second"}}, {.level = QrLevel::L});
    PkvImgDoc& two = studio.OpenImage("Two", SymbolsImage({HelloWorld(), other}, 6));
    PkvImgDoc& blank = studio.OpenImage("Blank", MakeImage(200, 150, [](int, int) { return 255; }));
    PkvQRCodeFrame& tool = OpenTool();

    Choose(tool, "Source Image", "Two");
    EXPECT_EQ(ItemsOf(tool, "Results"), (std::vector<std::string>{"EQRCode 1", "EQRCode 2"}));
    PkvImgView& view = *PkvImgView::Of(two);
    const auto highlighted = [&view] { // the share of magenta, left and right
        const wxImage shown = Screenshot(view);
        int left = 0, right = 0;
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x)
                if (shown.GetRed(x, y) > 200 && shown.GetGreen(x, y) < 60 && shown.GetBlue(x, y) > 200)
                    ++(x < shown.GetWidth() / 2 ? left : right);
        return std::pair{left, right};
    };
    const auto [firstLeft, firstRight] = highlighted();
    EXPECT_GT(firstLeft, 10 * firstRight);
    Choose(tool, "Results", "EQRCode 2");
    EXPECT_EQ(tool.GetSelectedResultIndex(), 1);
    const auto [secondLeft, secondRight] = highlighted();
    EXPECT_GT(secondRight, 10 * secondLeft);
    EXPECT_EQ(TextOf(tool, "Level") + " " + TextOf(tool, "Data"), "Level L 115,101,99,111,110,100");

    Choose(tool, "Source Image", "Blank");
    EXPECT_THAT(ItemsOf(tool, "Results"), IsEmpty());
    EXPECT_EQ(TextOf(tool, "Message"), "No QRCode found.");
    EXPECT_EQ(tool.GetSelectedResultIndex(), -1);
    EXPECT_TRUE(blank.GetQRCodeMode()); // a read that finds nothing still succeeds

    studio.WillRunDialog([](wxDialog& naming) { Click(naming, "OK"); });
    Click(tool, "Source Image new"); // an image just made holds nothing to read yet
    const PkvImgDoc* made = tool.ReadPage().Picker().Document();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &blank);
    EXPECT_FALSE(made->GetQRCodeMode());
    EXPECT_FALSE(blank.GetQRCodeMode());

    Choose(tool, "Source Image", "Two");
    Click(tool, "Close"); // the codes go with the window, also where the view was not drawn again
    EXPECT_FALSE(two.GetQRCodeMode());
}

TEST_F(QRCodeToolTest, ClampsAVersionOnlyOnceTheUserLeavesTheField)
{
    studio.OpenImage("Hello", SymbolsImage({HelloWorld()}, 6));
    PkvQRCodeFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Hello");
    Enter(tool, "Minimum Version", "5");
    Type(tool, "Maximum Version", "1"); // on the way to 12
    Type(tool, "Maximum Version", "12");
    EXPECT_EQ(TextOf(tool, "Maximum Version"), "12");
    EXPECT_EQ(tool.Handler().GetUInt32("MaximumVersion"), 12u);
    Enter(tool, "Minimum Version", "30");
    EXPECT_EQ(TextOf(tool, "Minimum Version"), "12");

    Click(tool, "Read"); // version 1 is no longer searched
    EXPECT_EQ(TextOf(tool, "Message"), "No QRCode found.");
}

TEST_F(QRCodeToolTest, ShowsBinaryDataWholeAsLatin1Characters)
{
    const std::string data("a\0\xE9z", 4);
    studio.OpenImage("Binary", SymbolsImage({EncodeWithQrEncode({{QrMode::Byte, data}})}, 6));
    PkvQRCodeFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Binary");
    EXPECT_EQ(TextOf(tool, "Data"), "97,0,233,122");
    Choose(tool, "Display As", "Alphanumeric");
    const wxString shown = Find<wxTextCtrl>(tool, "Data").GetValue();
    ASSERT_EQ(shown.length(), 4u);
    EXPECT_EQ(shown[1], wxUniChar(kNullSymbol));
    EXPECT_EQ(shown[2], wxUniChar(0xE9));
    EXPECT_EQ(shown[3], 'z');
}

TEST_F(QRCodeToolTest, SaysThatKanjiIsShownAsBytes)
{
    const ModulePattern kanji = EncodeWithQrEncode({{QrMode::Kanji, "\x93\x5f\xe4\xaa"}, {QrMode::Numeric, "42"}});
    studio.OpenImage("Kanji", SymbolsImage({kanji}, 6));
    PkvQRCodeFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Kanji");
    EXPECT_EQ(ItemsOf(tool, "Stream Parts"), (std::vector<std::string>{"Part 1", "Part 2"}));
    EXPECT_EQ(TextOf(tool, "Encoding"), "Kanji");
    EXPECT_EQ(TextOf(tool, "Message"), "The display of Kanji data is not implemented.");
    EXPECT_EQ(TextOf(tool, "Display As"), "Byte");
    EXPECT_EQ(TextOf(tool, "Data"), "147,95,228,170");

    Choose(tool, "Stream Parts", "Part 2");
    EXPECT_EQ(TextOf(tool, "Encoding") + " " + TextOf(tool, "Data"), "Numeric 42");
    EXPECT_EQ(TextOf(tool, "Message"), "");
}

TEST(QRCodeTextsTest, EntriesKeepTheirOrderAndDataKeepsEveryByte)
{
    EXPECT_EQ(ResultEntryName(0, 9), "EQRCode 1");
    EXPECT_EQ(ResultEntryName(0, 12), "EQRCode 01");
    EXPECT_EQ(ResultEntryName(11, 12), "EQRCode 12");
    EXPECT_EQ(DataAsBytes(std::vector<std::uint8_t>{0, 255, 7}), "0,255,7");
}

} // namespace
