#include "library/gauging/Scenes.h"

#include <numeric>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;
using testing::IsEmpty;
using Settings = Transition2Settings;
using Change = void (*)(Settings&);

/// The slopes are the differences between pixels, and every step that could change a run is off.
Settings PlainSettings()
{
    return {.m_un32Thickness = 1,
            .m_bAutoSlopeFilter = false,
            .m_bAutoSlopeThreshold = false,
            .m_un32SlopeThreshold = 0,
            .m_bAutoContrastThreshold = false,
            .m_un32ContrastThreshold = 0,
            .m_bAutoSplittingDetection = false,
            .m_un32SplittingDetectionThreshold = 255,
            .m_f32TrimmingLevel = 0,
            .minimumSteadyGap = 0,
            .m_f32ContrastRanking = 0,
            .m_f32WidthRanking = 0,
            .m_f32LocationRanking = 0};
}

/// Measures an image of one row, whose pixels rise from 50 by the given steps.
void MeasureSteps(Transition2& finder, const std::vector<int>& steps, Change change)
{
    Settings settings = PlainSettings();
    change(settings);
    finder.SetSettings(settings);
    const int length = static_cast<int>(steps.size());
    const EImageBW8 row =
        MakeImage(length + 1, 1, [&](int x, int) { return std::accumulate(steps.begin(), steps.begin() + x, 50); });
    finder.Measure(&row, {0, 0}, EPoint(length, 0));
}

std::vector<int32_t> ProfileOf(const EROIBW8& roi, const EPoint& start, const EPoint& end, uint32_t thickness)
{
    Transition2 finder;
    finder.SetSettings({.m_un32Thickness = thickness});
    finder.Measure(&roi, start, end);
    return finder.GetProfile();
}

TEST(Transition2, SumsABandAndRepeatsTheSamplesAtTheBorder)
{
    EImageBW8 ramp = MakeImage(20, 20, [](int x, int y) { return 10 * x + y; });
    EXPECT_THAT(ProfileOf(ramp, {1.5f, 9.4f}, {3.2f, 9.4f}, 1), ElementsAre(3 * 29, 3 * 39));
    EXPECT_THAT(ProfileOf(ramp, {2, 9}, {3, 9}, 2), ElementsAre(2 * 29, 2 * 39));
    EXPECT_THAT(ProfileOf(ramp, {9, 3}, {9, 2}, 10), ElementsAre(10 * 93, 10 * 92));
    EXPECT_THAT(ProfileOf(ramp, {18, 1}, {20, 1}, 9), ElementsAre(3 * 181, 3 * 191, 3 * 191));
    EXPECT_THAT(ProfileOf(ramp, {19, -2}, {19, 1}, 9), ElementsAre(190, 190, 190, 191));
    EXPECT_THAT(ProfileOf(ramp, {2, 20}, {3, 20}, 1), ElementsAre(0, 0));

    // A step of (0.6, 0.8) adds 6.8 grey levels. The band of the first two samples leaves the image.
    EXPECT_THAT(ProfileOf(ramp, {0, 5}, {3, 9}, 3), ElementsAre(56, 56, 56, 76, 97, 117));

    EROIBW8 corner;
    corner.Attach(&ramp, 17, 9, 2, 2);
    EXPECT_THAT(ProfileOf(corner, {1, 0}, {3, 0}, 1), ElementsAre(3 * 189, 3 * 199, 3 * 199));
    EXPECT_EQ(ProfileOf(corner, {-3, -4}, {6, 8}, 4), ProfileOf(ramp, {14, 5}, {23, 17}, 4));
}

TEST(Transition2, SurvivesWhatAFileMayHold)
{
    const EImageBW8 image = RandomImage(20, 20);
    for (const EPoint& end : {EPoint(40, 5), EPoint(50, 50), EPoint(NAN, 5), EPoint(30, INFINITY)})
        EXPECT_THAT(ProfileOf(image, {30, 5}, end, 3), IsEmpty());
    EXPECT_THAT(ProfileOf(image, {2, 2}, {9, 9}, 0), IsEmpty());
    EXPECT_EQ(ProfileOf(image, {2, 9}, {9, 9}, UINT32_MAX), ProfileOf(image, {2, 9}, {9, 9}, 17));
    EXPECT_ERROR(ProfileOf(image, {2, 2}, {9, 9}, UINT32_MAX), EError_NotEnoughMemory);
    EXPECT_ERROR(ProfileOf(image, {2, 2}, {1e30f, 2}, 1), EError_NotEnoughMemory);
    EXPECT_ERROR(ProfileOf(EROIBW8(), {2, 2}, {9, 2}, 1), EError_NoImageAncestor);

    Transition2 finder(0);
    EXPECT_ERROR(MeasureSteps(finder, {0, 9, 0}, [](Settings& s) { s.m_ePolaritySelection = PolaritySelection{3}; }),
                 EError_InvalidMode);
    MeasureSteps(finder, {0, 9, 0}, [](Settings& s) {
        s.expectedWidth = 0;
        s.m_f32WidthRanking = s.m_f32LocationRanking = 10;
    });
    EXPECT_EQ(finder.GetTransitions().at(0).score, 1);
}

TEST(Transition2, FitsSlopesOverTwoToFiveSamples)
{
    const std::pair<uint32_t, std::vector<int32_t>> cases[] = {
        {0, {5, 20, -40, 0, 0}}, {3, {13, -10, -20, 0}}, {4, {-3, -10, -12}}, {9, {-5, -8}}};
    const EImageBW8 row = MakeImage(6, 1, [](int x, int) { return std::array{50, 55, 75, 35, 35, 35}[x]; });
    for (const auto& [size, slopes] : cases)
    {
        Transition2 finder;
        finder.SetSettings({.m_un32Thickness = 1, .m_bAutoSlopeFilter = false, .m_un32SlopeFilterSize = size});
        finder.Measure(&row, {0, 0}, {5, 0});
        EXPECT_EQ(std::vector<int32_t>(finder.GetDerivative()), slopes) << size;
        finder.Measure(&row, {2, 0}, {2, 0});
        EXPECT_FALSE(finder.HasValidPoint());
    }
}

TEST(Transition2, CleansTheRunsAndLocatesThem)
{
    /// The position is an index of the steps.
    struct Run
    {
        int width;
        double position;
    };
    const Change none = [](Settings&) {};
    const std::vector twoPeaks{0, 5, 30, 10, 20, 5, 0}, twoRuns{0, 20, 20, 0, 0, 20, 20, 0};
    const struct
    {
        const char* name;
        std::vector<int> steps;
        Change change;
        std::vector<Run> runs;
    } cases[] = {
        {"parabola", {0, 10, 30, 20, 0}, none, {{3, 2 + 1 / 6.0}}},
        {"plateau and shoulder", {0, 5, 5, 20, 20, 0}, none, {{4, 3.5}}},
        {"opposite runs", {0, 40, -30, 0}, none, {{1, 1 - 3 / 22.0}, {1, 2 + 0.2}}},
        {"open flanks", {30, 20, 10, 0, 15, 15, 0, 10, 20}, none, {{2, 4.5}}},
        {"peak behind an open flank", {30, 10, 20, 5, 0}, none, {{3, 1.9}}},
        {"run to the end", {0, 5, 20, 10}, none, {{3, 2.1}}},
        {"faint spike", {0, 21, 0, 40, 40, 0}, none, {{2, 3.5}}},
        {"contrast", {0, 24, 25, 0, 25, 25, 0}, [](Settings& s) { s.m_un32ContrastThreshold = 50; }, {{2, 4.5}}},
        {"auto contrast", {0, 7, 8, 0, 8, 8, 0}, [](Settings& s) { s.m_bAutoContrastThreshold = true; }, {{2, 4.5}}},
        {"slope", {0, 10, 10, 0, 11, 11, 0}, [](Settings& s) { s.m_un32SlopeThreshold = 10; }, {{2, 4.5}}},
        {"auto slope", {0, 8, 8, 0, 20, 20, 0}, [](Settings& s) { s.m_bAutoSlopeThreshold = true; }, {{2, 4.5}}},
        {"shallow valley", twoPeaks, [](Settings& s) { s.m_un32SplittingDetectionThreshold = 10; }, {{5, 200 / 70.0}}},
        {"deep valley",
         twoPeaks,
         [](Settings& s) { s.m_un32SplittingDetectionThreshold = 9; },
         {{3, 2.0556}, {2, 3.9}}},
        {"highest peak", twoPeaks, [](Settings& s) { s.m_bMaxSlope = true; }, {{5, 2.0556}}},
        {"trimming", {0, 2, 3, 30, 40, 3, 0}, [](Settings& s) { s.m_f32TrimmingLevel = 0.5f; }, {{2, 4 - 27 / 94.0}}},
        {"short gap", twoRuns, [](Settings& s) { s.minimumSteadyGap = 0.6f; }, {{6, 3.5}}},
        {"long gap", twoRuns, [](Settings& s) { s.minimumSteadyGap = 0.4f; }, {{2, 1.5}, {2, 5.5}}},
    };
    for (const auto& [name, steps, change, runs] : cases)
    {
        SCOPED_TRACE(name);
        Transition2 finder;
        MeasureSteps(finder, steps, change);
        ASSERT_EQ(finder.GetTransitions().size(), runs.size());
        for (int i = 0; i < std::ssize(runs); ++i)
        {
            EXPECT_EQ(finder.GetTransitions()[i].width, runs[i].width);
            EXPECT_THAT(finder.GetMeasuredPoint(i), IsAt(runs[i].position + 0.5, 0));
        }
    }
}

TEST(Transition2, KeepsTheBestAndDropsWhatScoresNothing)
{
    const auto locations = [](const Transition2::Candidates& candidates) {
        std::vector<float> list;
        for (const Transition2Candidate& candidate : candidates)
            list.push_back(candidate.location);
        return list;
    };
    const std::vector steps{0, 20, 20, 0, 10, 10, 0, 10, 10, 0, 5, 5, 0};
    Transition2 finder(10);
    MeasureSteps(finder, steps, [](Settings& s) {
        s.m_f32ContrastRanking = 1;
        s.m_un32SkimmingCount = 2;
    });
    EXPECT_THAT(locations(finder.GetTransitions()), ElementsAre(-4.5, 1.5));
    EXPECT_THAT(locations(finder.GetTransitionsByScore()), ElementsAre(-4.5, -1.5));
    EXPECT_THAT(locations(finder.GetTransitionsByDistance()), ElementsAre(-1.5, -4.5));

    MeasureSteps(finder, steps, [](Settings& s) {
        s.expectedLocation = 4;
        s.m_f32LocationRanking = 0.5f;
    });
    EXPECT_THAT(locations(finder.GetTransitionsByScore()), ElementsAre(4.5, 1.5));
    EXPECT_FLOAT_EQ(finder.GetTransitionsByScore()[1].score, 0.75f);
}

} // namespace
} // namespace Veltrane::Testing
