#include "FinderFixtures.h"
#include "finding/internal/regions/OutlineCheck.h"
#include "finding/internal/regions/RegionLearning.h"
#include "finding/internal/regions/RegionScorer.h"
#include "support/RecordingAdapter.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnFind_Internals;
using namespace Veltrane::Testing;

namespace
{

std::shared_ptr<const FinderModel> RegionModelOf(const EImageBW8& pattern)
{
    EPatternFinderSettings settings;
    settings.patternType = PatternType_ContrastingRegions;
    EImageBW8 regionImage;
    return LearnModel(pattern, nullptr, settings, regionImage);
}

class Regions : public testing::Test
{
protected:
    Regions()
    {
        finder.SetPatternType(PatternType_ContrastingRegions);
        finder.Learn(&pattern);
    }

    const EImageBW8 pattern = SquarePattern();
    const FigurePose shifted{131, 102};
    const EImageBW8 scene = RenderFigures(240, 200, {shifted}, 3, IsInSquare);
    EPatternFinder finder;
};

TEST_F(Regions, TheSquareTakesBlocksOf8AndGaugesAllRound)
{
    const auto model = RegionModelOf(pattern);
    ASSERT_EQ(model->RegionLevels.size(), 4u);
    EXPECT_EQ(model->RegionLevels[0].BlockSize, 8);
    EXPECT_EQ(model->RegionLevels[3].Bright.WeightSum, 36);
    EXPECT_EQ(model->Outline.EdgeChains.size(), 1u);
    EXPECT_NEAR(model->Outline.TotalChainLength, 4 * 48, 20);
    EXPECT_LT(model->RegionGaugeWeight, 0.05);
    for (const GaugePlace& gauge : model->Outline.ChainGauges)
        EXPECT_GT((EPoint(47, 47) - gauge.center).Dot(EPoint().Towards(gauge.angle, 1)), 15);
    EXPECT_GT(RegionScorer(*model, 0, scene).RegionScore(83, 54), 0.97);
}

TEST_F(Regions, FindsShiftedCopiesButNotTheNegative)
{
    for (const FigurePose pose : {shifted, {70.5, 60.25}, {101, 133}})
        ExpectFound(finder, RenderFigures(240, 200, {pose}, 3, IsInSquare), pose, {1.5, 0.9});

    const EImageBW8 two = RenderFigures(300, 200, {{70, 70}, {211, 123}}, 3, IsInSquare);
    finder.SetMaxInstances(2);
    const std::vector<EFoundPattern> found = finder.Find(&two);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(std::abs(found[0].Center.X - found[1].Center.X), 141, 1.5);

    const EImageBW8 flat(240, 200),
        negative = MakeImage(240, 200, [&](int x, int y) { return 255 - scene.GetPixel(x, y).Value; });
    EXPECT_TRUE(finder.Find(&flat).empty());
    EXPECT_TRUE(finder.Find(&negative).empty());
}

TEST_F(Regions, AreNeverTurnedOrScaled)
{
    finder.SetAngleTolerance(10);
    finder.SetScaleTolerance(0.1f);
    EXPECT_ERROR(finder.Find(&scene), EError_AllowancesNotSupported);

    finder.SetScaleTolerance(0);
    finder.SetAngleBias(30);
    finder.SetScaleBias(1.5);
    ExpectFound(finder, scene, shifted, {1.5, 0.9});
}

TEST_F(Regions, AStraightEdgeAndNoGaugesAtAll)
{
    const EImageBW8 edge = MakeImage(40, 24, [](int x, int) { return x < 20 ? 30 : 220; });
    const auto model = RegionModelOf(edge);
    EXPECT_EQ(model->RegionLevels[0].BlockSize, 4);
    EXPECT_EQ(model->Outline.Thickness, 6);
    EXPECT_EQ(model->RegionGaugeWeight, 1);

    finder.SetAutoTransitionThickness(false);
    finder.SetTransitionThickness(0);
    finder.Learn(&pattern);
    ExpectFound(finder, scene, shifted, {8, 0.4});
}

TEST_F(Regions, TheOutlineTellsStrayAndExtraEdges)
{
    const auto model = RegionModelOf(pattern);
    const auto measure = [&](auto isAdded) {
        const EImageBW8 image = MakeImage(
            140, 140, [&](int x, int y) { return IsInSquare(x - 68, y - 68) || isAdded(x - 20, y - 20) ? 200 : 40; });
        return EvaluateChainGauges(model->Outline, image, {20, 20}, 160,
                                   RegionScorer(*model, 0, image).GaugeThresholds(160));
    };

    const OutlineMeasures exact = measure([](int, int) { return false; });
    EXPECT_GT(exact.consistency, 0.97);
    EXPECT_EQ(exact.strayLength + exact.extraLength, 0);

    // A round bulge, 22 pixels high, on most of the right side.
    const OutlineMeasures bulging = measure(
        [](int x, int y) { return x > 70 && x < 72 + 11 * (1 + std::cos((y - 48) / 7.5)) && std::abs(y - 48) < 24; });
    EXPECT_GT(bulging.strayLength, 0.05);
    EXPECT_LT(bulging.strayLength, 0.25);
    EXPECT_GT(bulging.extraLength, 0.1);
}

TEST_F(Regions, TheLightBalanceMovesTheThresholdAndTheOutline)
{
    const EImageBW8 cone =
        MakeImage(96, 96, [](int x, int y) { return std::clamp(260 - 5 * std::hypot(x - 48, y - 48), 20.0, 220.0); });
    const auto outlineLength = [&] {
        RecordingAdapter adapter;
        finder.DrawModel(&adapter);
        return adapter.calls.size();
    };
    finder.SetLightBalance(0.5);
    finder.Learn(&cone);
    EXPECT_EQ(finder.GetLightBalance(), 0);
    const int level = finder.GetRegionThreshold(&cone);
    const size_t length = outlineLength();

    finder.SetLightBalance(-0.5);
    EXPECT_EQ(finder.GetRegionThreshold(&cone), (level + 220) / 2);
    EXPECT_LT(outlineLength(), length);
    finder.SetLightBalance(0.5);
    finder.Learn(&cone);
    EXPECT_EQ(finder.GetRegionThreshold(&cone), (level + 20) / 2);
    EXPECT_GT(outlineLength(), length);

    finder.SetForcedThreshold(300);
    EXPECT_EQ(finder.GetRegionThreshold(&cone), 255);
}

TEST_F(Regions, TheOutlineIsDrawnAroundTheInstance)
{
    EImageBW8 image = scene;
    const EROIBW8 field(&image, 50, 30, 180, 160);
    EFoundPattern found = finder.Find(&field).at(0);
    found.DrawBox = found.DrawCenter = false;
    found.DrawFeaturePoints = true;

    RecordingAdapter adapter;
    found.Draw(&adapter);
    ASSERT_GT(adapter.calls.size(), 150u);
    for (const std::string& call : adapter.calls)
    {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(call.c_str(), "%*s %d %d", &x, &y), 2);
        EXPECT_NEAR(std::max(std::abs(x - shifted.x), std::abs(y - shifted.y)), 23, 4);
    }
}

TEST(RegionLevel, CutsAMaskIntoBlocks)
{
    // The first block has two bright runs in each row, the second a single bright pixel, the third is clipped.
    const EImageBW8 mask = MakeImage(
        10, 4, [](int x, int y) { return x == 0 || x == 2 || x == 3 || (x == 7 && y == 0) || x > 7 ? 255 : 0; });
    const RegionLevel level = RegionLevel::BuildRegions(PixelView(mask), 4);
    const auto counts = [](const RegionClass& regions) {
        std::vector<std::pair<int, int>> result;
        for (const ContrastRegion& region : regions.Regions)
            result.emplace_back(region.X, region.PixelCount);
        return result;
    };
    EXPECT_EQ(counts(level.Dark), (std::vector<std::pair<int, int>>{{0, 4}, {4, 15}}));
    EXPECT_EQ(counts(level.Bright), (std::vector<std::pair<int, int>>{{0, 4}, {8, 8}}));
    EXPECT_EQ(level.Bright.UniformFraction(), 0.5);
}

} // namespace
