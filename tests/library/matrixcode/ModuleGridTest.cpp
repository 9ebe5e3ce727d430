#include "GridFixtures.h"
#include "core/EException.h"
#include "matrixcode/internal/decoder/GridDigestSet.h"
#include "support/symbols/ReferenceEncoders.h"

#include <gtest/gtest.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnMatrixCode;
using namespace Veltrane::Testing;

TEST(SymbolSize, IsFoundExactlyOrWithinReach)
{
    EXPECT_EQ(FindLogicalSize(8, 18, false), ELogicalSize_8x18);
    EXPECT_EQ(FindLogicalSize(18, 8, false), ELogicalSize_8x18);
    EXPECT_EQ(FindLogicalSize(10, 11, false), ELogicalSize_Unknown);
    EXPECT_EQ(FindLogicalSize(10, 11, true), ELogicalSize_11x11);
    EXPECT_EQ(FindLogicalSize(147, 148, true), ELogicalSize_144x144);
    EXPECT_EQ(FindLogicalSize(145, 149, true), ELogicalSize_Unknown);
}

TEST(SymbolSize, IsCountedAlongAClockTrack)
{
    const auto count = [](int samples, double pitch) {
        std::vector<std::uint8_t> profile;
        profile.reserve(samples);
        for (int i = 0; i < samples; ++i)
            profile.push_back(static_cast<int>(i / pitch) % 2);
        return FindSymbolSize(profile, [] {});
    };
    EXPECT_EQ(count(64, 4), 16);
    EXPECT_EQ(count(143, 5.5), 26);
    EXPECT_EQ(count(28, 3), 9);
    EXPECT_EQ(count(27, 3), std::nullopt);
    EXPECT_EQ(count(100, 1), std::nullopt);
    EXPECT_EQ(count(0, 1), std::nullopt);
    EXPECT_THROW(FindSymbolSize(std::vector<std::uint8_t>(99), [] { throw std::exception(); }), std::exception);
}

// A decode that claims more than its size can hold is a wrong grid that passed the checks by chance.
TEST(SymbolSize, HoldsTheLargestPayloadButNotOneCodewordMore)
{
    // The alphanumeric capacities of ISO/IEC 16022, in the order of the logical sizes. Its numeric ones are twice the
    // data codewords.
    constexpr int kAlphanumeric[] = {3,   6,   10,  16,  25,   31,   43,   52,   64,   91, 127, 169, 214, 259, 304,
                                     418, 550, 682, 862, 1042, 1222, 1573, 1954, 2335, 6,  13,  22,  31,  46,  72};
    constexpr std::size_t kZintLongestInput = 3116; // whatever the symbol would hold
    const std::string macros[] = {"[)>\03605\035", "[)>\03606\035"}, trailer = "\036\004";
    for (int index = ELogicalSize_10x10; index < kLogicalSizeCount; ++index)
    {
        const auto size = static_cast<ELogicalSize>(index);
        const SymbolSize symbol = SizeOf(size);
        SCOPED_TRACE(std::to_string(symbol.rows) + " x " + std::to_string(symbol.columns));
        const int dataCodewords = symbol.dataCodewords;
        const std::string digits = RandomText(2 * dataCodewords, "0123456789");
        const std::string letters =
            RandomText(kAlphanumeric[index - ELogicalSize_10x10], "ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
        std::vector<std::pair<std::string, std::string>> largestAndMore{{digits, digits + "00"},
                                                                        {letters, letters + "A"}};
        for (const std::string& macro : macros)
        {
            const std::string data = digits.substr(2);
            largestAndMore.emplace_back(macro + data + trailer, macro + data + "00" + trailer);
        }
        for (const auto& [largest, more] : largestAndMore)
        {
            if (largest.size() <= kZintLongestInput)
            {
                EXPECT_EQ(DecodedGrid(EncodeDataMatrix(largest, symbol.rows, symbol.columns)).text, largest);
            }
            EXPECT_THROW(EncodeDataMatrix(more, symbol.rows, symbol.columns), std::runtime_error);
            EXPECT_TRUE(FitsSymbol(size, largest)) << largest;
            EXPECT_FALSE(FitsSymbol(size, more)) << more;
        }
    }

    // Counted against the capacity in letters, a 14 x 14 Macro 05 symbol would already be too long.
    const ZintOptions inFourteen{.option2 = 3}, inSequence{.option2 = 3, .sequence = {2, 3}};
    for (const auto& [data, options] : {std::pair{"[)>\03605\035"
                                                  "12345678901234\036\004",
                                                  inFourteen},
                                        {"[)>\03606\035"
                                         "ABCDEF\036\004",
                                         inFourteen},
                                        {"12345678", inSequence}})
    {
        const DecodedGrid read(EncodeWithZint(BARCODE_DATAMATRIX, data, options));
        EXPECT_EQ(read.text, data);
        EXPECT_EQ(read.decoder.LogicalSize(), ELogicalSize_14x14);
        EXPECT_TRUE(FitsSymbol(ELogicalSize_14x14, read.text)) << data;
    }

    // Bytes that no encoder writes in three codewords, however they came out of a decode, and five characters that fit
    // there. The stream of the older families bounds their messages instead.
    EXPECT_FALSE(FitsSymbol(ELogicalSize_10x10, "\xFF\xFF\xFF"));
    EXPECT_FALSE(FitsSymbol(ELogicalSize_10x10, "1[)>\03605\035"));
    EXPECT_TRUE(FitsSymbol(ELogicalSize_10x10, "1234A"));
    EXPECT_TRUE(FitsSymbol(ELogicalSize_49x49, std::string(511, 'x')));
}

TEST(ModuleGrid, StartsWithTheFrameOfEveryRegion)
{
    const ModulePattern printed = EncodeDataMatrix("frame", 32, 32);
    const ModuleGrid blank(SizeOf(ELogicalSize_32x32));
    for (const int line : {0, 15, 16, 31})
        for (int i = 0; i < 32; ++i)
        {
            EXPECT_EQ(IsInk(blank.At(line, i)), printed.IsInk(line, i));
            EXPECT_EQ(IsInk(blank.At(i, line)), printed.IsInk(i, line));
        }
}

TEST(ModuleGrid, ToleratesLessThanATenthOfWrongFrame)
{
    const auto plausible = [](std::initializer_list<std::pair<int, int>> wrongModules) {
        ModuleGrid grid(SizeOf(ELogicalSize_10x10));
        for (const auto& [column, row] : wrongModules)
            grid.At(column, row) = IsInk(grid.At(column, row)) ? Module::Background : Module::Ink;
        return grid.CheckFinderAndClock();
    };
    EXPECT_TRUE(plausible({{3, 0}, {9, 4}, {0, 5}}));
    EXPECT_FALSE(plausible({{3, 0}, {9, 4}, {0, 5}, {5, 9}}));
    EXPECT_FALSE(plausible({{3, 0}, {9, 4}, {0, 9}}));
}

TEST(ModuleGrid, SettlesOnlyTheCorrectionsThatAnotherSamplingConfirms)
{
    const ModulePattern printed = EncodeDataMatrix("Ambrix", 16, 16);
    ModulePattern oneError = printed;
    oneError.Flip(3, 3);
    ModulePattern threeErrors = oneError;
    threeErrors.Flip(7, 7);
    threeErrors.Flip(11, 11);

    const ModuleGrid target = DecodedGrid(oneError).decoder.Grid();
    ModuleGrid resampled = target;
    resampled.RestoreSampledGrid();
    EXPECT_EQ(IsInk(resampled.At(3, 3)), oneError.IsInk(3, 3));

    ModuleGrid working = DecodedGrid(threeErrors).decoder.Grid();
    EXPECT_EQ(working.CountGridModules().ink, DecodedGrid(printed).decoder.Grid().CountGridModules().ink);
    EXPECT_EQ(working.SettleCorrectedModules(resampled), 2);
    EXPECT_EQ(working, target);
}

TEST(GridDigestSet, KnowsAGridAgainUntilItIsCleared)
{
    ModuleGrid grid(SizeOf(ELogicalSize_12x12));
    for (const std::size_t keptBytes : {std::size_t{1} << 20, std::size_t{0}})
    {
        GridDigestSet tried(keptBytes);
        EXPECT_TRUE(tried.Insert(grid));
        EXPECT_FALSE(tried.Insert(grid)) << keptBytes;
        grid.At(11, 11) = Module::Background;
        EXPECT_TRUE(tried.Insert(grid));
        tried.Clear();
        EXPECT_TRUE(tried.Insert(grid));
        grid.At(11, 11) = Module::Ink;
    }
}

// Two 10 x 10 grids, their 64 inner modules the bits of two counters, whose digests fold to the same key: the grids
// that the set keeps are told apart by their modules; past its bytes, by their keys alone.
TEST(GridDigestSet, TellsGridsOfOneKeyApartByTheirModules)
{
    const auto gridOf = [](std::uint64_t bits) {
        ModuleGrid grid(SizeOf(ELogicalSize_10x10));
        for (int i = 0; i < 64; ++i)
            grid.At(1 + i % 8, 1 + i / 8) = (bits >> i & 1) ? Module::Ink : Module::Background;
        return grid;
    };
    const ModuleGrid first = gridOf(51860), second = gridOf(84113);
    ASSERT_EQ(GridDigestKey(first), GridDigestKey(second));

    GridDigestSet keeping(2 * first.Modules().size());
    EXPECT_TRUE(keeping.Insert(first));
    EXPECT_TRUE(keeping.Insert(second));
    EXPECT_FALSE(keeping.Insert(first));

    GridDigestSet full(first.Modules().size() - 1);
    EXPECT_TRUE(full.Insert(first));
    EXPECT_FALSE(full.Insert(second));
}

TEST(GridDigestSet, DigestsAsFips180Does)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"}};
    for (const auto& [message, expected] : cases)
    {
        std::string hex;
        for (const int byte : Sha1(std::vector<std::uint8_t>(message.begin(), message.end())))
            hex += {"0123456789abcdef"[byte / 16], "0123456789abcdef"[byte % 16]};
        EXPECT_EQ(hex, expected);
    }
}

TEST(GridDecoder, TellsHowFarAFailedReadGot)
{
    const auto outcome = [](bool decoded, std::optional<ELogicalSize> hypothesis) {
        try
        {
            GridDecoder().FinishRead(decoded, hypothesis);
            return EError_Ok;
        }
        catch (const EException& exception)
        {
            return exception.GetError();
        }
    };
    EXPECT_EQ(outcome(true, std::nullopt), EError_Ok);
    EXPECT_EQ(outcome(false, std::nullopt), EError_CouldNotLocateMatrixCode);
    EXPECT_EQ(outcome(false, ELogicalSize_Unknown), EError_UnknownSymbolSize);
    EXPECT_EQ(outcome(false, ELogicalSize_16x16), EError_CouldNotDecodeSymbol);
}
