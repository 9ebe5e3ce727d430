#include "qrcode/internal/decoder/SymbolDecoder.h"

#include "core/EException.h"
#include "qrcode/internal/decoder/BitStreamParser.h"
#include "support/symbols/TestEncoders.h"

#include <gtest/gtest.h>

#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnQRCode;
using namespace Veltrane::Testing;

namespace
{

using Parts = std::vector<std::pair<EQRCodeEncoding, std::string>>;

Grid2D<bool> GridOf(const ModulePattern& pattern)
{
    Grid2D<bool> grid(pattern.Columns());
    for (int x = 0; x < grid.Size(); ++x)
        for (int y = 0; y < grid.Size(); ++y)
            grid(x, y) = pattern.IsInk(x, y);
    return grid;
}

DecodedSymbol Decode(const ModulePattern& pattern, int allowedModels = kAllModels)
{
    return SymbolDecoder(GridOf(pattern)).Decode(allowedModels).value();
}

Parts PartsOf(const EQRCodeDecodedStream& stream)
{
    Parts parts;
    for (const EQRCodeDecodedStreamPart& part : stream.GetParts())
        parts.emplace_back(part.GetEncoding(), std::string(part.GetData().begin(), part.GetData().end()));
    return parts;
}

std::string RandomBytes(int length)
{
    std::string bytes(length, 0);
    std::generate(bytes.begin(), bytes.end(), std::mt19937(length));
    return bytes;
}

int ZintMask(int mask)
{
    return (mask + 1) << 8;
}

/// The most bytes that an independent encoder fits into a symbol.
int Model2ByteCapacity(int version, int level)
{
    int fitting = 1, tooMany = 3000;
    while (tooMany - fitting > 1)
    {
        const int length = (fitting + tooMany) / 2;
        try
        {
            EncodeWithZint(BARCODE_QRCODE, std::string(length, 'a'),
                           {.option1 = level + 1, .option2 = version, .option3 = ZintMask(0)});
            fitting = length;
        }
        catch (const std::runtime_error&)
        {
            tooMany = length;
        }
    }
    return fitting;
}

void ExpectFlawless(const ModulePattern& pattern, SymbolModel model, int version, int level, const Parts& parts)
{
    for (const bool mirrored : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "version " << version << ", level " << level << ", mirrored " << mirrored);
        const DecodedSymbol symbol = Decode(mirrored ? pattern.Transposed() : pattern);
        EXPECT_EQ(symbol.format.mirrored, mirrored);
        const EQRCode code = symbol.ToResult({});
        EXPECT_EQ(code.GetModel(), model == kModel1 ? EQRCodeModel_Model1 : EQRCodeModel_Model2);
        EXPECT_EQ(code.GetVersion(), version);
        EXPECT_EQ(code.GetLevel(), level);
        EXPECT_EQ(code.GetUnusedErrorCorrection(), 1);
        EXPECT_TRUE(PartsOf(code.GetDecodedStream()) == parts);
    }
}

/// Spoils one module in each of some codewords in the two rightmost strips of a Model 2 symbol.
ModulePattern SpoilCodewords(ModulePattern pattern, int count)
{
    const int last = pattern.Columns() - 1, perStrip = (pattern.Columns() - 9) / 4;
    for (int i = 0; i < count; ++i)
        pattern.Flip(last - 2 * (i / perStrip), last - 4 * (i % perStrip));
    return pattern;
}

} // namespace

TEST(SymbolDecoder, ReadsModel2FullOfDataInEveryVersionAndLevel)
{
    for (int version = 1; version <= 40; ++version)
        for (int level = EQRCodeLevel_L; level <= EQRCodeLevel_H; ++level)
        {
            const std::string data = RandomBytes(Model2ByteCapacity(version, level));
            ExpectFlawless(EncodeWithQrEncode({{QrMode::Byte, data}}, {version, static_cast<QrLevel>(level)}), kModel2,
                           version, level, {{EQRCodeEncoding_Byte, data}});
        }
}

TEST(SymbolDecoder, ReadsModel1InEveryVersionAndLevel)
{
    for (int version = 1; version <= 14; ++version)
        for (int level = EQRCodeLevel_L; level <= EQRCodeLevel_H; ++level)
        {
            const std::string data = RandomBytes(QrModel1ByteCapacity(version, static_cast<QrLevel>(level)));
            ExpectFlawless(
                EncodeQrModel1(QrByteSegment(data, version), version, static_cast<QrLevel>(level), version % 8),
                kModel1, version, level, {{EQRCodeEncoding_Byte, data}});
        }
}

// Two of Model 1's format words, seen mirrored, are valid words of an upright symbol.
TEST(SymbolDecoder, ReadsEveryFormatWordOfBothModels)
{
    const Parts parts{{EQRCodeEncoding_Byte, "format"}};
    for (int level = EQRCodeLevel_L; level <= EQRCodeLevel_H; ++level)
        for (int mask = 0; mask < 8; ++mask)
        {
            const ModulePattern model2 = EncodeWithZint(
                BARCODE_QRCODE, "format", {.option1 = level + 1, .option2 = 2, .option3 = ZintMask(mask)});
            EXPECT_EQ(Decode(model2).format.mask, mask);
            ExpectFlawless(model2, kModel2, 2, level, parts);
            ExpectFlawless(EncodeQrModel1(QrByteSegment("format", 2), 2, static_cast<QrLevel>(level), mask), kModel1, 2,
                           level, parts);
        }
}

TEST(SymbolDecoder, CorrectsUpToThreeBitsOfAFormatWord)
{
    constexpr std::uint32_t kWord = 0b01101'11000'01010; // level L, mask 5
    for (std::uint32_t errors = 0; errors < 1 << 15; ++errors)
    {
        std::uint32_t word = kWord ^ errors;
        const std::optional<int> corrected = CorrectFormatInformation(word);
        ASSERT_EQ(corrected == std::popcount(errors) && word == kWord, std::popcount(errors) <= 3) << errors;
    }
}

TEST(SymbolDecoder, SplitsTheMessageIntoItsParts)
{
    const std::string kanji = "\x93\x5F\xE4\xAA", text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:09";
    const std::vector<QrSegment> segments{{QrMode::Numeric, "00700999"},
                                          {QrMode::Alphanumeric, text},
                                          {QrMode::Kanji, kanji},
                                          {QrMode::Byte, std::string("\0\xFF", 2)},
                                          {QrMode::Numeric, "0009"}};
    const Parts parts{{EQRCodeEncoding_Numeric, "00700999"},
                      {EQRCodeEncoding_Alphanumeric, text},
                      {EQRCodeEncoding_Kanji, kanji},
                      {EQRCodeEncoding_Byte, std::string("\0\xFF", 2)},
                      {EQRCodeEncoding_Numeric, "0009"}};
    for (const int version : {9, 10, 26, 27})
        ExpectFlawless(EncodeWithQrEncode(segments, {version}), kModel2, version, EQRCodeLevel_M, parts);

    const EQRCodeDecodedStream stream = Decode(EncodeWithQrEncode({{QrMode::Byte, "abc"}})).stream;
    EXPECT_EQ(stream.GetCoding(), EQRCodeCoding_Basic);
    EXPECT_EQ(stream.GetData(), (std::vector<std::uint8_t>{0x40, 0x36, 0x16}));
}

TEST(SymbolDecoder, StepsOverHeadersAndReportsTheCoding)
{
    const Parts data{{EQRCodeEncoding_Byte, "data"}};
    for (const ZintOptions& options : {ZintOptions{.eci = 26}, {.eci = 899}, {.eci = 16384}, {.sequence = {2, 3}}})
        EXPECT_EQ(PartsOf(Decode(EncodeWithZint(BARCODE_QRCODE, "data", options)).stream), data) << options.eci;

    const DecodedSymbol gs1 = Decode(EncodeWithZint(BARCODE_QRCODE, "[10]AB[21]CD", {.inputMode = GS1_MODE}));
    EXPECT_EQ(gs1.stream.GetCoding(), EQRCodeCoding_Gs1);
    EXPECT_EQ(PartsOf(gs1.stream), (Parts{{EQRCodeEncoding_Alphanumeric, "10AB%21CD"}}));

    const DecodedSymbol aim = Decode(EncodeQrModel1("1001" + Bits(37, 8) + QrByteSegment("data", 1), 1, QrLevel::M, 0));
    EXPECT_EQ(aim.stream.GetCoding(), EQRCodeCoding_Aim);
    EXPECT_EQ(aim.stream.GetApplicationIndicator(), 37);
    EXPECT_EQ(PartsOf(aim.stream), data);
}

TEST(SymbolDecoder, InventsNothingForAMalformedStream)
{
    struct Case
    {
        std::string bits;
        bool wellFormed;
        Parts parts;
    };
    const Case cases[] = {
        {"0001" + Bits(6, 10) + Bits(123, 10) + Bits(1000, 10), false, {{EQRCodeEncoding_Numeric, "123"}}},
        {"0001" + Bits(1, 10) + Bits(10, 4), false, {}},
        {"0010" + Bits(2, 9) + Bits(2025, 11), false, {}},
        {"0010" + Bits(1, 9) + Bits(45, 6), false, {}},
        {"0100" + Bits(2, 8) + Bits('a', 8), false, {{EQRCodeEncoding_Byte, "a"}}},
        {"0111" + Bits(0xE0, 8) + Bits(0, 32), false, {}},
        {QrByteSegment("", 1) + QrByteSegment("a", 1) + "1111" + QrByteSegment("b", 1),
         true,
         {{EQRCodeEncoding_Byte, "a"}}}};
    for (const Case& c : cases)
    {
        const ParsedBitStream parsed = ParseBitStream(PackBits(c.bits), kModel2, 1);
        EXPECT_EQ(parsed.wellFormed, c.wellFormed) << c.bits;
        EXPECT_EQ(PartsOf(parsed.stream), c.parts) << c.bits;
    }
    EXPECT_EQ(Decode(EncodeQrModel1(cases[0].bits, 1, QrLevel::L, 0)).UnusedErrorCorrection(), -1);
}

TEST(SymbolDecoder, ReportsTheUnusedErrorCorrection)
{
    struct Case
    {
        int version;
        QrLevel level;
        int spoiled;
        float unused;
    };
    for (const Case& c : {Case{5, QrLevel::H, 5, 1 - 5 / 44.f},
                          {1, QrLevel::L, 2, 0},
                          {1, QrLevel::L, 3, -1},
                          {1, QrLevel::M, 5, -1},
                          {1, QrLevel::Q, 6, 0},
                          {2, QrLevel::L, 5, -1}})
    {
        const ModulePattern printed = EncodeWithQrEncode({{QrMode::Byte, "data"}}, {c.version, c.level});
        EXPECT_FLOAT_EQ(Decode(SpoilCodewords(printed, c.spoiled)).UnusedErrorCorrection(), c.unused);
    }
}

TEST(SymbolDecoder, RetriesWithDoubtfulModulesInverted)
{
    const ModulePattern printed = EncodeWithQrEncode({{QrMode::Byte, "data"}}, {1, QrLevel::L});
    Grid2D<float> confidence(21, 1);
    confidence(20, 20) = 0.1f;
    confidence(20, 16) = 0.2f;
    confidence(10, 10) = 0.3f;
    SymbolDecoder decoder(GridOf(SpoilCodewords(printed, 4)), confidence);
    EXPECT_EQ(PartsOf(decoder.Decode()->stream), (Parts{{EQRCodeEncoding_Byte, "data"}}));
    decoder.SetLowConfidenceThreshold(0);
    EXPECT_EQ(decoder.Decode()->UnusedErrorCorrection(), -1);
}

TEST(SymbolDecoder, RefusesWhatItHasNoTablesForOrMayNotRead)
{
    for (const int size : {0, 17, 22, 181})
        EXPECT_FALSE(SymbolDecoder(Grid2D<bool>(size)).Decode()) << size;

    const ModulePattern model1 = EncodeQrModel1(QrByteSegment("data", 1), 1, QrLevel::M, 0);
    EXPECT_EQ(Decode(model1, kModel2).UnusedErrorCorrection(), -1);

    ModulePattern version15(ModuleCount(15), ModuleCount(15));
    for (int i = 0; i < 9 * 9; ++i)
        version15.Set(i % 9, i / 9, model1.IsInk(i % 9, i / 9));
    EXPECT_EQ(Decode(version15).format.model, kModel1);
    EXPECT_EQ(Decode(version15).UnusedErrorCorrection(), -1);

    EXPECT_THROW(TranslateQRCodeModel(kNoModel), EException);
    EXPECT_THROW(TranslateQRCodeLevel(4), EException);
}
