#include "barcode/BarCode.h"

#include "barcode/internal/decoder/Decoder.h"
#include "core/Zarn.h"
#include "support/Images.h"
#include "support/RecordingAdapter.h"
#include "support/TemporaryFolder.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <filesystem>
#include <random>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace std::string_literals;

constexpr ZintOptions kWithCheck{.option2 = 1}, kGs1{.inputMode = GS1_MODE | GS1NOCHECK_MODE};

void EnableOnly(EBarCode& reader, uint32_t mask)
{
    reader.SetStandardSymbologies(mask & 1 ? mask : 0);
    reader.SetAdditionalSymbologies(mask & 1 ? 0 : mask);
}

/// The text, or the number of the error.
std::string TextOf(EBarCode& reader, const EROIBW8& image)
{
    std::string text;
    const EError error = ErrorOf([&] { reader.Read(&image, text); });
    return error == EError_Ok ? text : "error " + std::to_string(error);
}

/// Renders a symbol at 3 pixels a module, and lays the reader's outline over it.
EImageBW8 RenderUnder(EBarCode& reader, const ModulePattern& symbol, double angle = 0)
{
    RenderedSymbol rendered = RenderSymbol(symbol, {.scale = 3, .rowHeight = 40, .angle = angle, .margin = 60});
    const ImagePoint center = rendered.placement.Centre();
    reader.SetKnownLocation(true);
    reader.SetRectangle({EPoint(center.x, center.y), 3.0f * symbol.Columns() + 6, 40});
    return std::move(rendered.image);
}

/// In a pattern, V is 3 modules wide.
ModulePattern Drawn(std::string_view pattern)
{
    std::vector<int> widths;
    for (const char letter : pattern)
        if (letter != ' ')
            widths.push_back(letter == 'V' ? 3 : letter - '0');
    return ModulePattern::FromBarWidths(widths);
}

struct SymbolCase
{
    ESymbologies id;
    ModulePattern symbol;
    std::string text;
};

void ExpectVerifiedInBothDirections(std::initializer_list<SymbolCase> cases)
{
    for (const SymbolCase& one : cases)
        for (const int turn : {0, 180})
        {
            SCOPED_TRACE(GetBarCodeSymbologyName(one.id) + " at " + std::to_string(turn));
            EBarCode reader;
            EnableOnly(reader, one.id);
            reader.SetVerifyChecksum(true);
            EXPECT_EQ(TextOf(reader, RenderUnder(reader, one.symbol, turn)), one.text);
            float angle = -1;
            ErrorOf([&] { reader.GetDecodedAngle(angle); });
            EXPECT_NEAR(angle, turn, 1e-3);
        }
}

TEST(BarCode, ReadsWhatTheReferenceEncoderMakes)
{
    const std::string code39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", digits = "123456789012";
    std::string ascii(128, 0), pairs;
    std::iota(ascii.begin(), ascii.end(), 0);
    for (int pair = 100; pair < 200; ++pair)
        pairs += std::to_string(pair).substr(1);

    ExpectVerifiedInBothDirections({
        {ESymbologies_Bc412, EncodeWithZint(BARCODE_BC412, "AQ45670"), "AQ45670"},
        {ESymbologies_Bc412, EncodeWithZint(BARCODE_BC412, "12389BCDEFGHIJKL"), "12389BCDEFGHIJKL"},
        {ESymbologies_Bc412, EncodeWithZint(BARCODE_BC412, "MNPRSTUVWXYZ"), "MNPRSTUVWXYZ"},
        {ESymbologies_Codabar, EncodeWithZint(BARCODE_CODABAR, "C0123456789-$:/.+D", kWithCheck), "0123456789-$:/.+"},
        {ESymbologies_Code11, EncodeWithZint(BARCODE_CODE11, "0123456789-"), "0123456789-"},
        {ESymbologies_Code11, EncodeWithZint(BARCODE_CODE11, "123-45", kWithCheck), "123-45"},
        {ESymbologies_Code128, EncodeWithZint(BARCODE_CODE128, pairs.substr(0, 80)), pairs.substr(0, 80)},
        {ESymbologies_Code128, EncodeWithZint(BARCODE_CODE128, pairs.substr(80, 60)), pairs.substr(80, 60)},
        {ESymbologies_Code128, EncodeWithZint(BARCODE_CODE128, pairs.substr(140)), pairs.substr(140)},
        {ESymbologies_Code128, EncodeWithZint(BARCODE_CODE128, "a\tb\0\nA123456z"s), "a\tb\0\nA123456z"s},
        {ESymbologies_Code128, EncodeWithZint(BARCODE_CODE128, "\xE9"), "\xE9"},
        {ESymbologies_Code128, EncodeWithZint(BARCODE_CODE128, "\xE0\xE1\xE2\xE3\xE4\xE5x"),
         "\xE0\xE1\xE2\xE3\xE4\xE5x"},
        {ESymbologies_Ean128, EncodeWithZint(BARCODE_GS1_128, "[10]AB[21]CD", kGs1), "10AB\03521CD"},
        {ESymbologies_Code25Datalogic, EncodeWithZint(BARCODE_C25LOGIC, digits, kWithCheck), digits},
        {ESymbologies_Code25Matrix, EncodeWithZint(BARCODE_C25STANDARD, digits, kWithCheck), digits},
        {ESymbologies_Code25Industry, EncodeWithZint(BARCODE_C25IND, "12345", kWithCheck), "12345"},
        {ESymbologies_Code25Iata, EncodeWithZint(BARCODE_C25IATA, digits, kWithCheck), digits},
        {ESymbologies_Code25Interleaved, EncodeWithZint(BARCODE_C25INTER, "12345", kWithCheck), "12345"},
        {ESymbologies_Code32, EncodeWithZint(BARCODE_CODE32, "01234567"), "01234567"},
        {ESymbologies_Code39, EncodeWithZint(BARCODE_CODE39, code39, kWithCheck), code39},
        {EESymbologies_Code39Extended, EncodeWithZint(BARCODE_EXCODE39, "a[_]", kWithCheck), "a[_]"},
        {ESymbologies_Code93, EncodeWithZint(BARCODE_CODE93, "TEST3"), "TEST3"},
        {ESymbologies_Code93, EncodeWithZint(BARCODE_CODE93, code39), code39},
        {EESymbologies_Code93Extended, EncodeWithZint(BARCODE_CODE93, ascii.substr(0, 50)), ascii.substr(0, 50)},
        {EESymbologies_Code93Extended, EncodeWithZint(BARCODE_CODE93, ascii.substr(58, 45)), ascii.substr(58, 45)},
        {EESymbologies_Code93Extended, EncodeWithZint(BARCODE_CODE93, ascii.substr(103)), ascii.substr(103)},
        {ESymbologies_Ean13, EncodeWithZint(BARCODE_EANX, "590123412345"), "590123412345"},
        {ESymbologies_Ean8, EncodeWithZint(BARCODE_EANX, "9638507"), "9638507"},
        {ESymbologies_UpcA, EncodeWithZint(BARCODE_UPCA, "03600029145"), "03600029145"},
        {ESymbologies_UpcE, EncodeWithZint(BARCODE_UPCE, "425261"), "425261"},
        {ESymbologies_Msi, EncodeWithZint(BARCODE_MSI_PLESSEY, "1234567", kWithCheck), "1234567"},
        {ESymbologies_Msi, EncodeWithZint(BARCODE_MSI_PLESSEY, digits, kWithCheck), digits},
        {ESymbologies_Telepen, EncodeWithZint(BARCODE_TELEPEN, ascii.substr(0, 30)), ascii.substr(0, 30)},
        {ESymbologies_Telepen, EncodeWithZint(BARCODE_TELEPEN, ascii.substr(98)), ascii.substr(98)},
        {ESymbologies_Rss14, EncodeWithZint(BARCODE_DBAR_OMN, "0950110153001"), "0109501101530010"},
        {EESymbologies_Rss14Limited, EncodeWithZint(BARCODE_DBAR_LTD, "0950110153001"), "0109501101530010"},
        {EESymbologies_Rss14Expanded, EncodeWithZint(BARCODE_DBAR_EXP, "[91]" + std::string(38, 'K'), kGs1),
         "91" + std::string(38, 'K')},
    });

    for (const int turn : {0, 180})
    {
        EBarCode reader;
        EnableOnly(reader, ESymbologies_Plessey);
        const std::string plessey =
            TextOf(reader, RenderUnder(reader, EncodeWithZint(BARCODE_PLESSEY, "0123456789ABCDEF"), turn));
        EXPECT_EQ(plessey.substr(0, plessey.size() - 2), "0123456789ABCDEF"); // Its CRC stays, as two digits.
        float angle = -1;
        reader.GetDecodedAngle(angle);
        EXPECT_NEAR(angle, turn, 1e-3);
    }
}

/// Their check characters are worked out by hand.
TEST(BarCode, ReadsTheSymbologiesThatTheReferenceEncoderLacks)
{
    const std::string star = "1V11V1V11", oneTwo = " 1 V11V1111V 1 11VV1111V 1 ";
    ExpectVerifiedInBothDirections({
        {ESymbologies_AdsAnker, Drawn("21211221 12121221 21121212 2"), "18"},
        {ESymbologies_Code13, Drawn("VV111 1 1111V 1 111V1 1 1V11V 1 VV111"), "12"},
        {ESymbologies_Code25Compressed, Drawn("V1V 1 111VV 1 11V1V 1 11VV1 1 1VV"), "12"},
        {ESymbologies_Code25Inverted, Drawn("1V1V11 1 V1111111V 1 11V11111V 1 V111V1111 1 V111V1"), "12"},
        {EESymbologies_Code39Reduced, Drawn(star + oneTwo + "V1VV11111 1 " + star), "12"},
        {ESymbologies_CodeBcdMatrix, Drawn("11VV11 V111 1V11 V1V1 11VV1"), "12"},
        {ESymbologies_CodeCip, Drawn(star + oneTwo + "V11V11V11 1 " + star), "12"},
        {ESymbologies_CodeStk, Drawn("111VV1V11" + oneTwo + "V1VV11111"), "0123"},
        {ESymbologies_IbmDeltaDistanceA, Drawn("11111111111V 1 V111V111111 1 11V11111V11 1 11V1V111111 1 111111V1V1"),
         "12"},
    });

    EBarCode reader;
    EnableOnly(reader, ESymbologies_BinaryCode);
    reader.SetVerifyChecksum(true);
    EXPECT_EQ(TextOf(reader, RenderUnder(reader, Drawn("V2 12 V2 12 12 12 12 12 12 12 V"))), "1281");
    EXPECT_EQ(TextOf(reader, RenderUnder(reader, Drawn("V2 12 V"))), "5");
}

std::vector<float> WidthsOf(const ModulePattern& symbol)
{
    std::vector<float> widths;
    for (int x = 0; x < symbol.Columns(); ++x)
        if (widths.size() % 2 != symbol.IsInk(x, 0))
            widths.push_back(1);
        else if (!widths.empty())
            ++widths.back();
    widths.resize((widths.size() - 1) | 1);
    return widths;
}

std::string DecodeWidths(uint32_t id, const std::vector<float>& widths)
{
    const BarCodes::Result best = BarCodes::Decode(widths, {id & 1 ? id : 0, id & 1 ? 0 : id})[0];
    return best.status == EError_Ok ? best.message.text : "error " + std::to_string(best.status);
}

TEST(BarCode, DataBarTablesHoldForRandomNumbers)
{
    std::mt19937 random(1);
    const auto randomText = [&](std::string_view alphabet, size_t length) {
        std::string text;
        while (text.size() < length)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int i = 0; i < 700; ++i)
    {
        const std::string item = randomText("0123456789", 13), small = randomText("01", 1) + item.substr(1);
        ASSERT_EQ(DecodeWidths(ESymbologies_Rss14, WidthsOf(EncodeWithZint(BARCODE_DBAR_OMN, item))).substr(0, 15),
                  "01" + item);
        ASSERT_EQ(
            DecodeWidths(EESymbologies_Rss14Limited, WidthsOf(EncodeWithZint(BARCODE_DBAR_LTD, small))).substr(0, 15),
            "01" + small);

        const std::string first = randomText(i % 2 ? "0123456789" : "0123456789AZ*,-./", 1 + i % 11);
        const std::string second = randomText(i % 3 ? "0123456789" : "059AZaz!\"%&'()*+,-./:;<=>?_", 1 + i % 17);
        const std::string data = std::string("[10]").append(first).append("[91]").append(second);
        const ModulePattern expanded = EncodeWithZint(BARCODE_DBAR_EXP, data, kGs1);
        const std::string decoded = std::string("10").append(first).append("\03591").append(second);
        ASSERT_EQ(DecodeWidths(EESymbologies_Rss14Expanded, WidthsOf(expanded)), decoded);
    }
}

TEST(BarCode, DataBarExpandedUnpacksEveryMethod)
{
    for (std::string fields :
         {"[01]09501101530010[10]AB", "[01]98898765432106[3103]001750", "[01]98898765432106[3202]000156",
          "[01]98898765432106[3203]022767", "[01]98898765432106[3922]795", "[01]98898765432106[3932]9781234",
          "[01]98898765432106[3202]012345[15]991231", "[01]98898765432106[3105]099999[11]000100",
          "[01]98898765432106[3102]099999"})
    {
        const std::vector<float> widths = WidthsOf(EncodeWithZint(BARCODE_DBAR_EXP, fields, kGs1));
        std::erase_if(fields, [](char letter) { return letter == '[' || letter == ']'; });
        EXPECT_EQ(DecodeWidths(EESymbologies_Rss14Expanded, widths), fields);
    }
}

TEST(BarCode, IncompleteSymbolsDoNotDecode)
{
    const std::string incoherent = "error 10506";
    EXPECT_EQ(DecodeWidths(ESymbologies_Code39, WidthsOf(Drawn("1V11V1V11 1 1V11V1V11"))), incoherent);
    EXPECT_EQ(DecodeWidths(ESymbologies_Code11, WidthsOf(Drawn("11VV1 1 1111V 1 11 11VV1"))), incoherent);
    EXPECT_EQ(DecodeWidths(ESymbologies_Ean13, WidthsOf(Drawn("111 3211 2221 111"))), incoherent);
    EXPECT_EQ(DecodeWidths(ESymbologies_UpcA, WidthsOf(EncodeWithZint(BARCODE_EANX, "590123412345"))), incoherent);
    EXPECT_EQ(DecodeWidths(ESymbologies_Code32, WidthsOf(EncodeWithZint(BARCODE_CODE39, "12345"))), incoherent);
    EXPECT_EQ(DecodeWidths(ESymbologies_Code128, {1, 1, 1}), "error 10503");
    EXPECT_EQ(DecodeWidths(ESymbologies_BinaryCode, std::vector<float>(25, 1)), "error 10504");
}

TEST(BarCode, LocatesATurnedSymbolInAChildRoi)
{
    const SymbolCase cases[] = {{ESymbologies_Ean13, EncodeWithZint(BARCODE_EANX, "590123412345"), "5901234123457"},
                                {ESymbologies_Code39, EncodeWithZint(BARCODE_CODE39, "AMBRIX"), "AMBRIX"},
                                {ESymbologies_Code128, EncodeWithZint(BARCODE_CODE128, "Lot 4711"), "Lot 4711"}};
    for (const SymbolCase& one : cases)
        for (const EAngleUnit unit : {EAngleUnit_Degrees, EAngleUnit_Radians})
            for (const int turn : {0, 20, 90, 200})
            {
                SCOPED_TRACE(one.text + " at " + std::to_string(turn));
                const AngleUnitPelk inUnit(unit);
                EImageBW8 image = MakeImage(700, 560, [](int, int) { return 255; });
                EROIBW8 roi;
                roi.Attach(&image, 30, 50, 640, 480);
                DrawSymbol(roi, one.symbol, {.scale = 3, .rowHeight = 80, .angle = 1.0 * turn, .centre = {{300, 240}}});

                EBarCode reader;
                EnableOnly(reader, one.id);
                reader.SetVerifyChecksum(one.id == ESymbologies_Code128);
                ASSERT_EQ(TextOf(reader, roi), one.text);
                float angle = 0;
                reader.GetDecodedAngle(one.id, angle, Zarn::FromRadians(-1));
                EXPECT_NEAR(Zarn::ToRadians(angle) * 180 / std::numbers::pi, turn, 2);
                EXPECT_LT(reader.GetCenter().Distance({330, 290}), 3);

                reader.SetKnownLocation(true);
                EXPECT_EQ(TextOf(reader, roi), one.text);
            }
}

/// Bars are dark. The locator cuts a light-on-dark symbol out of its dark surround so that it begins with a light
/// element, which must not pass for a bar.
TEST(BarCode, TakesNoLightElementForABar)
{
    EBarCode reader;
    EnableOnly(reader, ESymbologies_Code39);
    const EImageBW8 image = RenderSymbol(EncodeWithZint(BARCODE_CODE39, "AB1"),
                                         {.scale = 3, .rowHeight = 80, .ink = 255, .background = 0, .margin = 10})
                                .image;
    EXPECT_EQ(TextOf(reader, image), "error 10504");
    reader.SetKnownLocation(true);
    EXPECT_EQ(TextOf(reader, image), "error 10505");
}

TEST(BarCode, LocatesDataBarWithItsWideElementsAndWithoutQuietZones)
{
    EBarCode reader;
    EnableOnly(reader, EESymbologies_Rss14Expanded);
    const ModulePattern symbol = EncodeWithZint(BARCODE_DBAR_EXP, "[01]98898765432106[3202]012345[15]991231", kGs1);
    for (const RenderOptions& options : {RenderOptions{.scale = 3, .rowHeight = 80, .margin = 1},
                                         RenderOptions{.scale = 4, .rowHeight = 80, .angle = 200, .margin = 20}})
        EXPECT_EQ(TextOf(reader, RenderSymbol(symbol, options).image), "0198898765432106320201234515991231");
}

TEST(BarCode, ListsTheBestResultFirstAndKeepsItToItself)
{
    EBarCode reader;
    EXPECT_EQ(reader.GetNumEnabledSymbologies(), 9u);
    reader.SetAdditionalSymbologies(ESymbologies_Additional);
    const EImageBW8 image = RenderUnder(reader, EncodeWithZint(BARCODE_CODE39, "AB1")), blank(200, 100);
    reader.Read(&image);
    EBarCode other;
    EXPECT_EQ(TextOf(other, blank), "error 10501");
    EXPECT_FALSE(other.IsMeasured());
    EXPECT_ERROR(other.GetDecodedString(ESymbologies_Msi), EError_CouldNotLocateBarCode);

    EXPECT_EQ(reader.GetNumDecodedSymbologies(), 3u);
    EXPECT_EQ(reader.GetDecodedSymbology(0), ESymbologies_Code39);
    EXPECT_EQ(reader.GetDecodedSymbology(1), EESymbologies_Code39Extended);
    EXPECT_EQ(reader.GetDecodedString(ESymbologies_Code39), "AB1");
    EXPECT_EQ(reader.GetDecodedString(12345), "");
    EXPECT_ERROR(reader.GetDecodedString(ESymbologies_Ean13), EError_UnrecognizedSignature);
    EXPECT_ERROR(reader.GetDecodedSymbology(35), EError_Parameter1OutOfRange);
    EXPECT_ERROR(reader.SetAdditionalSymbologies(ESymbologies_Codabar), EError_Parameter1OutOfRange);

    reader.SetVerifyChecksum(true);
    EXPECT_EQ(TextOf(reader, image), "error 10507");
}

TEST(BarCode, TellsWhatIsWrongWithTheReadingArea)
{
    EBarCode reader;
    reader.SetKnownLocation(true);
    reader.SetAdditionalSymbologies(ESymbologies_Additional);
    reader.SetRectangle({{6100, 20}, 11000, 20});
    const auto row = [](auto level) { return MakeImage(12200, 40, [=](int x, int) { return level(x); }); };
    EXPECT_EQ(TextOf(reader, row([](int) { return 200; })), "error 10509");
    EXPECT_EQ(TextOf(reader, row([](int x) { return x < 500 ? 200 : 0; })), "error 10504");
    EXPECT_EQ(TextOf(reader, row([](int x) { return x < 500 ? 200 : x < 900 ? 100 : 0; })), "error 10505");
    reader.SetVerifyChecksum(true);
    const EImageBW8 stripes = row([](int x) { return x >= 100 && x < 12100 && x / 3 % 2 ? 0 : 255; });
    reader.Read(&stripes);
    EXPECT_EQ(reader.GetNumDecodedSymbologies(), 0u);
}

TEST(BarCode, AKnownModuleReadsASymbolWhoseGuardsMislead)
{
    EBarCode reader;
    EnableOnly(reader, ESymbologies_Msi);
    const EImageBW8 image = RenderUnder(reader, Drawn("85 48484884 48488448 585"));
    reader.SetKnownModule(true);
    reader.SetModule(6);
    EXPECT_EQ(TextOf(reader, image), "error 10503");
    reader.SetModule(12);
    EXPECT_EQ(TextOf(reader, image), "12");
}

TEST(BarCode, TheReadingAreaFollowsDragsAndSurvivesAFile)
{
    EBarCode reader;
    reader.SetRectangle({{300, 100}, 200, 50});
    auto& area = static_cast<ERectangleShape&>(*reader.GetDaughter(0));
    EXPECT_FLOAT_EQ(area.GetSizeX(), 220);
    area.SetDragable(true);
    EShape::StartHitTest(300, 100);
    ASSERT_TRUE(reader.HitTest());
    reader.Drag(350, 100);
    EXPECT_FLOAT_EQ(reader.GetReadingCenterX(), 0.25f);
    reader.SetReadingSize(0.5f, 0.4f);

    RecordingAdapter adapter;
    reader.Draw(&adapter, EDrawingMode_Actual, true);
    EXPECT_TRUE(adapter.calls.empty());
    reader.Draw(&adapter, EDrawingMode_Nominal, true);
    EXPECT_EQ(adapter.lines.size(), 8u);

    const TemporaryFolder folder;
    const std::string path = folder.File("reader.model");
    reader.Save(path);
    EBarCode loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.GetNumDaughters(), 1);
    EXPECT_FLOAT_EQ(loaded.GetCenterX(), 300);
    EXPECT_FLOAT_EQ(loaded.GetReadingCenterX(), 0.25f);
    EXPECT_FLOAT_EQ(loaded.GetReadingSizeY(), 0.4f);
    EXPECT_ERROR(ERectangleShape().Load(path), EError_UnexpectedBarCodeModel);

    // A reading area that no image can hold says which settings made it.
    const EImageBW8 image(400, 200);
    loaded.SetKnownLocation(true);
    loaded.SetRectangle({{300, 100}, 1e9f, 50});
    EXPECT_ERROR(loaded.Read(&image), EError_ImageTooLarge);
    EXPECT_THAT(ErrorText([&] { loaded.Read(&image); }), testing::HasSubstr("Check SetRectangle and SetReadingSize"));

    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    EBarCode untouched;
    EXPECT_NE(ErrorOf([&] { untouched.Load(path); }), EError_Ok);
    EXPECT_EQ(untouched.GetCenterX(), 0);
    EXPECT_EQ(untouched.GetNumDaughters(), 1);
}

} // namespace
} // namespace Veltrane::Testing
