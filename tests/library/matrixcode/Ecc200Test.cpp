#include "matrixcode/internal/decoder/Ecc200.h"

#include "GridFixtures.h"
#include "support/symbols/ReferenceEncoders.h"

#include <gtest/gtest.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnMatrixCode;
using namespace Veltrane::Testing;
using namespace std::string_literals;

TEST(Ecc200, ReadsEverySizeFullOfDataFromBothEncoders)
{
    for (int index = ELogicalSize_10x10; index < kLogicalSizeCount; ++index)
    {
        const SymbolSize size = SizeOf(static_cast<ELogicalSize>(index));
        SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
        const std::string text = RandomText(2 * size.dataCodewords, "0123456789");
        std::vector patterns{EncodeDataMatrix(text, size.rows, size.columns)};
        if (index != ELogicalSize_144x144)
            patterns.push_back(EncodeWithDmtx(text, DmtxEncodation::Ascii, size.rows, size.columns));
        for (const ModulePattern& pattern : patterns)
        {
            const DecodedGrid read(pattern);
            EXPECT_EQ(read.text, text);
            EXPECT_EQ(read.decoder.LogicalSize(), index);
            EXPECT_EQ(read.decoder.Family(), EFamily_ECC200);
            EXPECT_EQ(read.decoder.CorrectedModules(), 0);
            EXPECT_EQ(read.decoder.UnusedErrorCorrection(), 1);
        }
    }
}

// Each encodation ends in its own ways, depending on how many codewords are left: hence all the lengths.
TEST(Ecc200, ReadsEveryEncodationAtEveryLength)
{
    const std::pair<DmtxEncodation, std::string_view> cases[] = {
        {DmtxEncodation::Ascii, ""},
        {DmtxEncodation::C40, "ABCXYZ019 az`{~\177!/:@[_\001\037\xC1\xE9"},
        {DmtxEncodation::Text, "abcxyz019 AZ`{~\177!/:@[_\001\037\xC1\xE9"},
        {DmtxEncodation::X12, "ABCXYZ019 \r*>"},
        {DmtxEncodation::Edifact, "@ABCXYZ[^ !/019?"},
        {DmtxEncodation::Base256, ""}};
    for (const auto& [encodation, alphabet] : cases)
        for (int length = 1; length <= 40; ++length)
        {
            const std::string text = RandomText(encodation == DmtxEncodation::X12 ? 3 * length : length, alphabet);
            EXPECT_EQ(DecodedGrid(EncodeWithDmtx(text, encodation)).text, text) << static_cast<int>(encodation);
        }
}

TEST(Ecc200, ReadsDenseTextsLongBinariesAndFunctionCodewords)
{
    const auto zint = [](const std::string& data, const ZintOptions& options = {}) {
        return DecodedGrid(EncodeWithZint(BARCODE_DATAMATRIX, data, options)).text;
    };
    EXPECT_EQ(DecodedGrid(EncodeDataMatrix("1234A", 10, 10)).text, "1234A");
    EXPECT_EQ(DecodedGrid(EncodeDataMatrix("A12345678", 12, 12)).text, "A12345678");
    for (const int length : {260, 278})
    {
        const std::string binary = RandomText(length, "\x80\x91\xA2\xB3\xC4\xD5\xE6\xFF");
        EXPECT_EQ(DecodedGrid(EncodeDataMatrix(binary, 64, 64)).text, binary);
    }
    for (const std::string text : {"[)>\03605\035DATA\036\004", "[)>\03606\035DATA\036\004"})
        EXPECT_EQ(zint(text), text);
    EXPECT_EQ(zint("[10]ABCDEFGHIJKL[21]MNOPQRSTUVWX", {.inputMode = GS1_MODE}), "10ABCDEFGHIJKL\03521MNOPQRSTUVWX");
    EXPECT_EQ(zint("[10]A[21]B", {.inputMode = GS1_MODE, .sequence = {2, 3}}), "10A\03521B");
    for (const int eci : {3, 126, 127, 16382, 16383})
        EXPECT_EQ(zint("data", {.eci = eci}), "data") << eci;
}

TEST(Ecc200, PassesOverWhatHasNoMeaningAndNeverReadsPastTheData)
{
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{66, 232, 67, 232}, "AB\035"}, // FNC1 in second position, then as a separator
        {{66, 234, 67}, "A"},           // reader programming
        {{0, 242, 255, 1}, "\xFF\0"s},  {{238, 0, 0, 254, 66}, "YBA"}, {{66, 231}, "A"}, {{66, 233, 1}, "A"},
        {{66, 241, 200}, "A"}};
    for (const auto& [codewords, text] : cases)
        EXPECT_EQ(DecodeEncodations(codewords), text);
}

TEST(Ecc200, MarksTheModulesThatItCorrects)
{
    const ModulePattern printed = EncodeDataMatrix("Ambrix", 16, 16);
    ModulePattern seen = printed;
    for (const int place : {3, 7, 11})
        seen.Flip(place, place);

    DecodedGrid read(seen);
    EXPECT_EQ(read.text, "Ambrix");
    EXPECT_EQ(read.decoder.CorrectedModules(), 3);
    EXPECT_EQ(read.decoder.UnusedErrorCorrection(), 0.5f);
    EXPECT_EQ(read.Corrected(), printed);
    for (const int place : {3, 7, 11})
        EXPECT_TRUE(IsCorrected(read.decoder.Grid().At(place, place)));

    const ModuleGrid marked = read.decoder.Grid();
    ASSERT_EQ(read.decoder.ReadCodewords(), EError_Ok);
    EXPECT_EQ(read.decoder.Grid(), marked);
}

TEST(Ecc200, CorrectsABlotAcrossAllBlocksOfTheLargestSize)
{
    const ModulePattern printed = EncodeDataMatrix(RandomText(3000, "0123456789"), 144, 144);
    ModulePattern seen = printed;
    for (int row = 25; row < 47; ++row)
        for (int column = 25; column < 47; ++column)
            seen.Flip(column, row);
    const DecodedGrid read(seen);
    EXPECT_EQ(read.decoder.CorrectedModules(), 22 * 22);
    EXPECT_EQ(read.Corrected(), printed);
}

TEST(Ecc200, RefusesARuinedGridABlankOneAndAnUnknownSize)
{
    ModulePattern ruined = EncodeDataMatrix("Ambrix", 16, 16);
    for (int row = 1; row < 15; ++row)
        for (int column = 1; column < 8; ++column)
            ruined.Flip(column, row);
    for (const ModulePattern& pattern : {ruined, ModulePattern(16, 16)})
    {
        const DecodedGrid read(pattern);
        EXPECT_EQ(read.error, EError_UncorrectableErrors);
        EXPECT_EQ(read.decoder.UnusedErrorCorrection(), 0);
        EXPECT_EQ(read.Corrected(), pattern);
    }
    std::string text;
    EXPECT_EQ(GridDecoder().DecodeCodewords(text), EError_UnknownSymbolSize);
}
