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
    GridDigestSet tried;
    EXPECT_TRUE(tried.Insert(grid));
    EXPECT_FALSE(tried.Insert(grid));
    grid.At(11, 11) = Module::Background;
    EXPECT_TRUE(tried.Insert(grid));
    tried.Clear();
    EXPECT_TRUE(tried.Insert(grid));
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
