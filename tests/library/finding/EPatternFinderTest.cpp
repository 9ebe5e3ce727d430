#include "FinderFixtures.h"
#include "support/RecordingAdapter.h"

#include <gmock/gmock.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

template <class Map>
EImageBW8 Mapped(const EImageBW8& image, Map map)
{
    return MakeImage(image.GetWidth(), image.GetHeight(),
                     [&](int x, int y) { return map(image.GetPixel(x, y).Value); });
}

class Finder : public testing::Test
{
protected:
    Finder() { finder.Learn(&pattern); }

    void Expect(FigurePose pose, Accuracy within)
    {
        ExpectFound(finder, RenderFigures(200, 170, {pose}), pose, within);
    }

    const EImageBW8 pattern = FigurePattern();
    const FigurePose shifted{90.3, 70.6};
    const EImageBW8 scene = RenderFigures(200, 170, {shifted});
    EPatternFinder finder;
};

TEST_F(Finder, FindsShiftsToAFractionOfAPixel)
{
    EXPECT_EQ(finder.GetReductionStrength(), 3.0f / 4);
    for (const FigurePose pose : {FigurePose{100, 80}, {57.25, 91.5}, {133.7, 44.1}, {71.5, 120.85}})
        Expect(pose, {0.25, 0.98});

    finder.SetInterpolate(false);
    ExpectFound(finder, scene, {90, 71}, {0, 0.9});
}

TEST_F(Finder, FindsTurnedAndScaledCopies)
{
    finder.SetAngleTolerance(40);
    finder.SetScaleTolerance(-0.2f);
    for (const FigurePose pose :
         {FigurePose{100.4, 80.2, 30, 1.12}, {77, 91.5, -30, 0.88}, {120.7, 64.1, 12.3, 0.95}, {91.5, 99.8, -7, 1.07}})
        Expect(pose, {0.35, 0.92, 1, 0.012});

    finder.SetAngleTolerance(180);
    finder.SetScaleTolerance(0);
    for (const double degrees : {-170, -95, 48, 133, 170})
        Expect({100.4, 80.2, degrees}, {0.35, 0.92, 1});
}

TEST_F(Finder, SearchesAroundTheBiasAndAnswersInTheCallersUnit)
{
    finder.SetAngleBias(200);
    finder.SetAngleTolerance(15);
    finder.SetScaleBias(1.25);
    Expect({100, 80, -153, 1.25}, {0.35, 0.92, 1});

    const AngleUnitPelk unit(EAngleUnit_Revolutions);
    EXPECT_FLOAT_EQ(finder.GetAngleBias(), 200.0f / 360);
    ExpectFound(finder, RenderFigures(200, 170, {{100, 80, -153, 1.25}}), {100, 80, -153.0 / 360, 1.25},
                {0.35, 0.92, 0.003});
}

TEST_F(Finder, FindsEachInstanceOnceAndLiesOnTheFirst)
{
    const std::vector<FigurePose> poses = {{80, 70, 20}, {200.5, 90, -35}, {140, 180.3, 5}};
    EImageBW8 image = RenderFigures(300, 260, poses);
    const EROIBW8 field(&image, 11, 7, 280, 240);
    finder.SetAngleTolerance(40);
    finder.SetMaxInstances(5);
    finder.SetMinScore(0.7f);

    const std::vector<EFoundPattern> found = finder.Find(&field);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_TRUE(found[0].Score >= found[1].Score && found[1].Score >= found[2].Score);
    for (const FigurePose& pose : poses)
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const EFoundPattern& one) {
            return std::hypot(one.Center.X + 11 - pose.x, one.Center.Y + 7 - pose.y) < 0.5;
        }));
    EXPECT_LT(finder.GetCenter().Distance(found[0].Center + EPoint(11, 7)), 1e-4);
    EXPECT_FLOAT_EQ(finder.GetAngle(), found[0].Angle);

    finder.SelectCandidate(2);
    EXPECT_EQ(finder.GetCandidateScore(), found[2].Score);
    EXPECT_FLOAT_EQ(finder.GetCenterX(), found[2].Center.X + 11);
    EXPECT_ERROR(finder.SelectCandidate(3), EError_Parameter1OutOfRange);
}

TEST_F(Finder, ContrastModes)
{
    const EImageBW8 halved = Mapped(scene, [](int level) { return 60 + level / 2; });
    const EImageBW8 negative = Mapped(scene, [](int level) { return 255 - level; });
    const std::pair<EFindContrastMode, const EImageBW8*> cases[] = {{EFindContrastMode_Normal, &halved},
                                                                    {EFindContrastMode_Inverse, &negative},
                                                                    {EFindContrastMode_Any, &negative},
                                                                    {EFindContrastMode_PointByPointNormal, &scene},
                                                                    {EFindContrastMode_PointByPointInverse, &negative},
                                                                    {EFindContrastMode_PointByPointAny, &negative}};
    finder.SetMinScore(0.9f);
    for (const auto& [mode, image] : cases)
    {
        finder.SetContrastMode(mode);
        ExpectFound(finder, *image, shifted, {0.3, 0.9});
    }

    finder.SetContrastMode(EFindContrastMode_Normal);
    EXPECT_TRUE(finder.Find(&negative).empty());
    finder.SetContrastMode(EFindContrastMode_PointByPointNormal);
    EXPECT_TRUE(finder.Find(&halved).empty());
}

TEST_F(Finder, AnExtensionFindsWhatSticksOut)
{
    EImageBW8 image = RenderFigures(200, 170, {{68, 80}});
    const EROIBW8 field(&image, 50, 0, 150, 170);
    finder.SetMinScore(0.7f);
    EXPECT_TRUE(finder.Find(&field).empty());

    finder.SetFindExtension(10);
    ExpectFound(finder, field, {18, 80}, {1, 0.7});
    EXPECT_NEAR(finder.GetCenterX(), 68, 1);

    finder.SetReductionStrength(0);
    ExpectFound(finder, field, {18, 80}, {1, 0.7});
}

TEST_F(Finder, ThinStructures)
{
    const auto render = [](FigurePose pose) { return RenderFigures(200, 170, {pose}, 3, IsOnLines); };
    const EImageBW8 lines = RenderFigures(64, 64, {{}}, 0, IsOnLines);
    finder.SetPatternType(PatternType_ThinStructure);
    finder.SetAngleTolerance(40);
    finder.SetScaleTolerance(0.2f);
    finder.Learn(&lines);
    for (const FigurePose pose : {FigurePose{100.4, 80.2, 30, 1.12}, {77, 91.5, -30, 0.88}, {120.7, 64.1, 12.3, 0.95}})
        ExpectFound(finder, render(pose), pose, {0.4, 0.92, 2, 0.02});

    // Dark lines, whose polarity it must notice, with a single reduction.
    const auto invert = [](int level) { return 255 - level; };
    const EImageBW8 darkLines = Mapped(lines, invert);
    finder.SetAngleTolerance(0);
    finder.SetScaleTolerance(0);
    finder.SetReductionMode(ReductionMode_Manual);
    finder.SetReductionStrength(0);
    finder.Learn(&darkLines);
    ExpectFound(finder, Mapped(render(shifted), invert), shifted, {0.4, 0.92});

    finder.SetReductionMode(ReductionMode_Auto);
    finder.Learn(&darkLines);
    finder.SetThinStructureMode(ThinStructureMode_Bright);
    finder.SetContrastMode(EFindContrastMode_Inverse);
    ExpectFound(finder, render(shifted), shifted, {0.4, 0.92});
}

TEST_F(Finder, IgnoresWhatTheMaskHides)
{
    // The pattern has a blot that the scene lacks.
    EImageBW8 image = RenderFigures(100, 90, {{52, 42}}, 0),
              mask = MakeImage(100, 90, [](int x, int y) { return x > 60 && y > 42 && y < 53 ? 127 : 128; });
    for (int y = 45; y < 51; ++y)
        std::fill_n(image.PixelAt(64, y), 16, 255);
    const EROIBW8 blotted(&image, 20, 10, 64, 64), maskPart(&mask, 20, 10, 64, 64);
    finder.Learn(&blotted);
    EXPECT_LT(finder.Find(&scene).at(0).Score, 0.95);

    for (const EROIBW8* dontCare : {&maskPart, static_cast<const EROIBW8*>(&mask)})
    {
        finder.Learn(&blotted, dontCare);
        ExpectFound(finder, scene, shifted, {0.25, 0.98});
    }
    EXPECT_EQ(mask.GetPixel(0, 0).Value, 128);
    EXPECT_ERROR(finder.Learn(&blotted, &scene), EError_ImageSizeMismatch);
}

TEST_F(Finder, LargeAndOddPatterns)
{
    const EImageBW8 large = RenderFigures(301, 283, {{150, 141, 0, 4.5}}, 0);
    finder.SetReductionMode(ReductionMode_Manual);
    finder.SetReductionStrength(0.8f);
    finder.SetMaxFeaturePoints(10);
    finder.Learn(&large);
    EXPECT_EQ(finder.GetMaxFeaturePoints(), 16u);

    finder.SetMaxFeaturePoints(200);
    finder.Learn(&large);
    const EImageBW8 image = RenderFigures(420, 380, {{231, 177, 0, 4.5}});
    for (const int extension : {0, 7})
    {
        finder.SetFindExtension(extension);
        ExpectFound(finder, image, {231.5, 177.5}, {0.25, 0.98});
    }
    EXPECT_EQ(finder.Find(&image).at(0).FeaturePoints.size(), 200u);
}

TEST_F(Finder, RefusesPatternsWithoutFeatures)
{
    const EImageBW8 flat(64, 64), tiny = RandomImage(3, 3), none;
    EXPECT_ERROR(finder.Learn(&none), EError_NoImageMemory);
    EXPECT_TRUE(finder.LearningDone());

    const std::tuple<PatternType, ReductionMode, EError> cases[] = {
        {PatternType_ConsistentEdges, ReductionMode_Auto, EError_UnsuitableForConsistentEdges},
        {PatternType_ConsistentEdges, ReductionMode_Manual, EError_NotEnoughFeaturePoints},
        {PatternType_ThinStructure, ReductionMode_Auto, EError_NotEnoughFeaturePoints},
        {PatternType_ThinStructure, ReductionMode_Manual, EError_NotEnoughFeaturePoints},
        {PatternType_ContrastingRegions, ReductionMode_Auto, EError_UnsuitableForContrastingRegions},
        {PatternType(3), ReductionMode_Auto, EError_ParametersOutOfRange}};
    for (const auto& [type, mode, error] : cases)
    {
        finder.SetPatternType(type);
        finder.SetReductionMode(mode);
        EXPECT_ERROR(finder.Learn(&flat), error);
        EXPECT_ERROR(finder.Learn(&tiny), error);
    }
    EXPECT_ERROR(finder.Find(&scene), EError_NoPatternLearnt);

    finder.SetPatternType(PatternType_ConsistentEdges);
    finder.SetMinFeaturePoints(500);
    EXPECT_ERROR(finder.Learn(&pattern), EError_NotEnoughFeaturePoints);
}

TEST_F(Finder, KeepsItsModelThroughBadSettings)
{
    for (const int mode : {-1, 6})
    {
        finder.SetContrastMode(EFindContrastMode(mode));
        EXPECT_ERROR(finder.Find(&scene), EError_InternalError_91);
    }
    finder.SetContrastMode(EFindContrastMode_Normal);
    for (const float tolerance : {1e6f, 1e30f})
    {
        finder.SetScaleTolerance(tolerance);
        EXPECT_ERROR(finder.Find(&scene), EError_TooManyFindPoses);
    }
    finder.SetScaleTolerance(0);
    finder.SetScaleBias(1e30f);
    EXPECT_TRUE(finder.Find(&scene).empty());
    finder.SetScaleBias(1);
    for (const int side : {1, 7, 30})
    {
        const EImageBW8 small = RandomImage(side, 100);
        EXPECT_TRUE(finder.Find(&small).empty());
    }

    finder.SetPatternType(PatternType_ContrastingRegions);
    finder.SetReductionStrength(50);
    ExpectFound(finder, scene, shifted, {0.25, 0.98});
}

TEST_F(Finder, RefusesSettingsOutsideTheirRange)
{
    const float nan = NAN, infinity = INFINITY;
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"SetScaleBias(0)", [&] { finder.SetScaleBias(0); }},
        {"SetScaleBias(-1)", [&] { finder.SetScaleBias(-1); }},
        {"SetScaleBias(NaN)", [&] { finder.SetScaleBias(nan); }},
        {"SetScaleTolerance(NaN)", [&] { finder.SetScaleTolerance(nan); }},
        {"SetAngleTolerance(NaN)", [&] { finder.SetAngleTolerance(nan); }},
        {"SetAngleTolerance(inf)", [&] { finder.SetAngleTolerance(infinity); }},
        {"SetAngleBias(inf)", [&] { finder.SetAngleBias(infinity); }},
        {"SetMinScore(NaN)", [&] { finder.SetMinScore(nan); }},
        {"SetLightBalance(NaN)", [&] { finder.SetLightBalance(nan); }},
        {"SetLightBalance(2)", [&] { finder.SetLightBalance(2); }},
        {"SetLightBalance(-1.5)", [&] { finder.SetLightBalance(-1.5f); }},
    };
    for (const auto& setter : setters)
        EXPECT_ERROR(setter.second(), EError_Parameter1OutOfRange) << setter.first;

    // None of them changed what is found.
    ExpectFound(finder, scene, shifted, {0.1, 0.98});
    finder.SetLightBalance(1);
    finder.SetLightBalance(-1);
}

// Each of these would search for ten seconds to a minute, and is refused in a fraction of that.
TEST_F(Finder, RefusesScansThatWouldRunAway)
{
    // Two points of noise score as well one step off as on the pose, so nearly every pose becomes a candidate.
    const EImageBW8 noise = RandomImage(7, 7), field = RandomImage(48, 48);
    finder.SetMinFeaturePoints(1);
    finder.Learn(&noise);
    finder.SetFindExtension(4160);
    finder.SetAngleTolerance(180);
    EXPECT_ERROR(finder.Find(&field), EError_TooManyFindPoses);
    finder.SetFindExtension(100);
    EXPECT_EQ(finder.Find(&field).size(), 1u);

    // Over a thousand points at the coarsest level, each compared at a quarter of a billion positions and angles.
    const EImageBW8 texture = RandomImage(128, 128);
    finder.SetReductionMode(ReductionMode_Manual);
    finder.SetReductionStrength(0);
    finder.SetMaxFeaturePoints(16384);
    finder.Learn(&texture);
    finder.SetFindExtension(1200);
    EXPECT_ERROR(finder.Find(&field), EError_TooManyFindPoses);
    finder.SetFindExtension(100);
    EXPECT_EQ(finder.Find(&field).size(), 1u);
}

TEST_F(Finder, SearchExtents)
{
    const auto extents = [&] {
        return std::array{finder.GetXSearchExtent(), finder.GetYSearchExtent(), finder.GetScaleSearchExtent(),
                          finder.GetAngleSearchExtent()};
    };
    finder.SetLocalSearchMode(LocalSearchMode_ExtendedMore);
    for (const int extent : {-3, 0, 4})
        EXPECT_ERROR(finder.SetXSearchExtent(extent), EError_Parameter1OutOfRange);
    EXPECT_EQ(finder.GetLocalSearchMode(), LocalSearchMode_ExtendedMore);
    EXPECT_EQ(extents(), (std::array{9, 9, 7, 7}));

    finder.SetXSearchExtent(1);
    finder.SetYSearchExtent(INT_MAX);
    finder.SetAngleSearchExtent(1);
    EXPECT_EQ(finder.GetLocalSearchMode(), LocalSearchMode_Custom);
    finder.SetLocalSearchMode(LocalSearchMode_Custom);
    EXPECT_EQ(extents(), (std::array{1, INT_MAX, 7, 1}));
    Expect({96, 70.6}, {0.25, 0.98});
}

TEST_F(Finder, DrawsInstancesAndTheModelOnTheEdges)
{
    EImageBW8 image = RenderFigures(200, 170, {{100, 80}}, 0);
    const EROIBW8 field(&image, 30, 20, 150, 140), learnt(&image, 68, 48, 64, 64);
    finder.SetInterpolate(false);
    finder.Learn(&learnt);
    EFoundPattern found = finder.Find(&field).at(0);

    RecordingAdapter box;
    found.Draw(&box, 2, 0, -8, 2);
    const std::vector<DeviceSegment> expected = {{119, 99, 119, 228}, {119, 228, 248, 228}, {248, 228, 248, 99},
                                                 {248, 99, 119, 99},  {180, 160, 188, 168}, {180, 168, 188, 160}};
    EXPECT_EQ(box.lines, expected);

    RecordingAdapter points, model;
    found.DrawBox = found.DrawCenter = false;
    found.DrawFeaturePoints = true;
    found.Draw(&points, 2, 3, -8, 2);
    finder.DrawModel(&model, 2, 3, -8, 2);
    EXPECT_GT(points.calls.size(), 200u);
    EXPECT_EQ(points.calls, model.calls);
    for (const EPoint& point : found.FeaturePoints)
    {
        const auto at = [&](int dx, int dy) { return field.GetPixel(int(point.X) + dx, int(point.Y) + dy); };
        EXPECT_TRUE(at(-1, 0) != at(1, 0) || at(0, -1) != at(0, 1));
    }

    EXPECT_ERROR(EFoundPattern().Draw(&box), EError_Parameter1OutOfRange);
}

} // namespace
