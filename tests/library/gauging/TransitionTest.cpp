#include "Scenes.h"

#include <random>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;
using testing::IsEmpty;

EImageBW8 Step(int firstLightColumn)
{
    return MakeImage(40, 20, [=](int x, int) { return x < firstLightColumn ? 50 : 100; });
}

std::vector<int> Values(const EBW32Vector& vector)
{
    std::vector<int> values;
    for (const EBW32 element : vector)
        values.push_back(static_cast<int>(element.Value));
    return values;
}

TEST(Transition, AHardStepLiesHalfAPixelAfterTheLastDarkSample)
{
    const EImageBW8 image = Step(20);
    ETransition transition;
    transition.Measure(&image, 10, 5, 30, 5);
    ASSERT_EQ(transition.GetNumMeasuredPoints(), 1);
    const EPeak peak = transition.GetMeasuredPeak();
    EXPECT_EQ(std::tie(peak.start, peak.length, peak.center, peak.amplitude, peak.area),
              std::tuple(9u, 2u, 9.5f, 30, 60));
    EXPECT_THAT(transition.GetMeasuredPoint(), IsAt(19.5, 5));

    transition.Measure(&image, 30, 5, 10, 5);
    EXPECT_EQ(transition.GetMeasuredPeak().area, -60);
    EXPECT_THAT(transition.GetMeasuredPoint(), IsAt(19.5, 5));

    for (const auto& [minAmplitude, minArea, found] : {std::tuple{30, 60, true}, {31, 0, false}, {0, 61, false}})
    {
        transition.SetMinAmplitude(minAmplitude);
        transition.SetMinArea(minArea);
        transition.Measure(&image, 10, 5, 30, 5);
        EXPECT_EQ(transition.HasValidPoint(), found);
    }
}

TEST(Transition, EveryTypeAndChoicePicksItsEdgeOfABarPattern)
{
    // Light bars from 10 to 19, from 30 to 53 and from 70 to 77, with dark gaps of two levels between them.
    const std::map<int, int> levelFrom{{0, 60}, {10, 200}, {20, 20}, {30, 170}, {54, 50}, {70, 250}, {78, 90}};
    const EImageBW8 image = MakeImage(100, 20, [&](int x, int) { return std::prev(levelFrom.upper_bound(x))->second; });
    const struct
    {
        ETransitionType type;
        int threshold;
        int count;
        float picks[6]; // By choice, with index 1.
    } cases[] = {
        {ETransitionType_Bw, 20, 3, {29.5, 29.5, 69.5, 69.5, 29.5, 9.5}},
        {ETransitionType_Wb, 20, 3, {53.5, 53.5, 19.5, 19.5, 53.5, 19.5}},
        {ETransitionType_BwOrWb, 20, 6, {19.5, 69.5, 69.5, 69.5, 53.5, 9.5}},
        {ETransitionType_Bwb, 120, 3, {41.5, 41.5, 73.5, 41.5, 41.5, 14.5}},
        {ETransitionType_Wbw, 120, 2, {61.5, 24.5, 24.5, 61.5, 61.5, 24.5}},
    };
    for (const auto& [thickness, smoothing] : {std::pair{1, 1}, {4, 3}})
        for (const auto& row : cases)
            for (int choice = 0; choice < 6; ++choice)
            {
                SCOPED_TRACE(testing::Message() << row.type << ", choice " << choice << ", thickness " << thickness);
                ETransition transition;
                transition.SetTransitionType(row.type);
                transition.SetTransitionChoice(static_cast<ETransitionChoice>(choice));
                transition.SetTransitionIndex(1);
                transition.SetThreshold(row.threshold);
                transition.SetThickness(thickness);
                transition.SetSmoothing(smoothing);
                transition.Measure(&image, 0, 10, 95, 10);
                ASSERT_EQ(transition.GetNumMeasuredPoints(), row.count);
                EXPECT_THAT(transition.GetMeasuredPoint(), IsAt(row.picks[choice], 10, 0.25));
            }
}

TEST(Transition, TheLastOfEqualPeaksWinsAndNoSelectionIsAnError)
{
    const EImageBW8 image = MakeImage(40, 20, [](int x, int) { return x >= 15 && x < 26 ? 200 : 50; });
    ETransition transition;
    for (const ETransitionChoice choice :
         {ETransitionChoice_LargestAmplitude, ETransitionChoice_LargestArea, ETransitionChoice_Closest})
    {
        transition.SetTransitionChoice(choice);
        transition.Measure(&image, 5, 5, 35, 5);
        EXPECT_THAT(transition.GetMeasuredPoint(), IsAt(25.5, 5));
    }
    EXPECT_ERROR(transition.GetMeasuredPoint(2), EError_Parameter1OutOfRange);

    transition.SetTransitionIndex(2);
    for (const ETransitionChoice choice : {ETransitionChoice_NthFromEnd, ETransitionChoice{6}})
    {
        transition.SetTransitionChoice(choice);
        transition.Measure(&image, 5, 5, 35, 5);
        EXPECT_EQ(transition.GetNumMeasuredPoints(), 2);
        EXPECT_ERROR(transition.GetMeasuredPeak(0), EError_NoValidTransitionPoint);
    }
}

TEST(Transition, RunsThatTouchAnEndCountOnlyOnRequest)
{
    const EImageBW8 image = Step(20);
    ETransition transition;
    for (const bool keep : {false, true})
        for (const auto& [start, end] : {std::pair{19, 30}, {10, 20}})
        {
            transition.SetKeepFirstAndLastIncompletePeak(keep);
            transition.Measure(&image, start, 5, end, 5);
            EXPECT_EQ(transition.HasValidPoint(), keep);
        }
}

TEST(Transition, AnEvenSmoothingWeighsItsTwoEndsByHalf)
{
    const EImageBW8 image = Step(20);
    ETransition transition;
    transition.SetSmoothing(4);
    transition.Measure(&image, 17, 5, 22, 5);
    EXPECT_THAT(Values(transition.GetProfile()), ElementsAre(200, 225, 275, 325, 375, 400));
    EXPECT_THAT(Values(transition.GetDerivative()), ElementsAre(25, 75, 100, 100, 75, 25));
}

/// The profile of an axis-parallel band centred on the segment, with every position tested on its own: each pixel of
/// the band lies at its exact place across the segment, shared between the two pixels there.
std::vector<double> ExpectedProfile(const EImageBW8& image, DeviceSegment ends, int thickness)
{
    const bool flat = std::abs(ends.x1 - ends.x0) >= std::abs(ends.y1 - ends.y0);
    const auto [along0, across0, along1, across1] = flat ? ends : DeviceSegment{ends.y0, ends.x0, ends.y1, ends.x1};
    const int length = flat ? image.GetWidth() : image.GetHeight(), width = flat ? image.GetHeight() : image.GetWidth();
    const int steps = std::abs(along1 - along0);
    const auto pixel = [&](int along, int across) {
        return static_cast<double>((flat ? image.GetPixel(along, across) : image.GetPixel(across, along)).Value);
    };

    std::map<int, double> sums;
    for (int k = 0; k <= steps && steps > 0; ++k)
    {
        const int along = along0 + (along1 > along0 ? k : -k);
        const double first = across0 + double(k * (across1 - across0)) / steps - (thickness - 1) / 2.0;
        const int below = int(std::floor(first));
        const double share = first - below;
        if (along < 0 || along >= length || below < 0 || below + thickness > width - 1)
            continue;
        for (int across = below; across < below + thickness; ++across)
            sums[k] += (1 - share) * pixel(along, across) + share * pixel(along, across + 1);
    }

    std::vector<double> profile;
    for (int k = 0; k <= steps && sums.size() >= 2; ++k)
        profile.push_back(sums.at(std::clamp(k, sums.begin()->first, sums.rbegin()->first)));
    return profile;
}

/// Each sample is the expected sum rounded to a whole number, one way or the other at a half.
MATCHER_P(IsRounded, expected, "")
{
    if (arg.size() != expected.size())
        return false;
    for (size_t k = 0; k < arg.size(); ++k)
        if (std::abs(arg[k] - expected[k]) > 0.5 + 1e-9)
            return false;
    return true;
}

TEST(Transition, SegmentsThatLeaveTheImageRepeatTheNearestSample)
{
    const EImageBW8 image = RandomImage(32, 24), flat = MakeImage(32, 24, [](int, int) { return 7; });
    std::mt19937 random(1);
    const auto coordinate = [&] { return int(random() % 56) - 12; };
    ETransition transition;
    for (int run = 0; run < 2000; ++run)
    {
        const DeviceSegment ends{coordinate(), coordinate(), coordinate(), coordinate()};
        const int thickness = 1 + run % 6;
        transition.SetThickness(thickness);
        transition.SetRectangularSamplingArea(false);
        transition.Measure(&image, ends.x0, ends.y0, ends.x1, ends.y1);
        ASSERT_THAT(Values(transition.GetProfile()), IsRounded(ExpectedProfile(image, ends, thickness))) << run;

        transition.SetRectangularSamplingArea(true);
        transition.Measure(&flat, ends.x0, ends.y0, ends.x1, ends.y1);
        ASSERT_THAT(Values(transition.GetProfile()), testing::Each(7 * thickness)) << run;
    }
}

TEST(Transition, ARectangularBandLiesAcrossTheSegment)
{
    const EImageBW8 image = RandomImage(32, 24);
    const auto at = [&](int x, int y) { return int{image.GetPixel(x, y).Value}; };
    ETransition transition;
    const auto firstSample = [&](int thickness, int endX, int endY) {
        transition.SetThickness(thickness);
        transition.Measure(&image, 10, 10, endX, endY);
        return Values(transition.GetProfile()).at(0);
    };

    // An even band lies centred too: its outermost two pixels weigh one half each.
    const auto halves = [](int twice) { return (twice + 1) / 2; };
    EXPECT_EQ(firstSample(2, 0, 10), halves(2 * at(10, 10) + at(10, 9) + at(10, 11)));
    EXPECT_EQ(firstSample(2, 10, 20), halves(2 * at(10, 10) + at(9, 10) + at(11, 10)));
    EXPECT_EQ(firstSample(4, 18, 18), halves(2 * (at(10, 10) + at(9, 11) + at(11, 9)) + at(12, 8) + at(8, 12)));
    EXPECT_EQ(firstSample(3, 18, 2), at(10, 10) + at(9, 9) + at(11, 11));
    EXPECT_EQ(transition.GetBandHalfExtent(), (DevicePoint{1, 1}));

    // Between the ends the band moves along the segment itself, shared between the two rows that it lies between.
    transition.SetThickness(3);
    transition.Measure(&image, 10, 10, 18, 14);
    const int below = at(11, 10) + at(10, 11) + at(12, 9), above = at(11, 11) + at(10, 12) + at(12, 10);
    EXPECT_EQ(Values(transition.GetProfile()).at(1), halves(below + above));
}

TEST(Transition, TheHVConstraintTurnsTheSegmentOntoTheNearerAxis)
{
    const auto constrained = [](int x0, int y0, int x1, int y1) {
        ETransition::ApplyHVConstraint(x0, y0, x1, y1);
        return std::array{x0, y0, x1, y1};
    };
    EXPECT_THAT(constrained(0, 0, 8, 6), ElementsAre(-1, 3, 9, 3));
    EXPECT_THAT(constrained(-1, 8, -6, -4), ElementsAre(-4, 8, -4, -4));
    EXPECT_THAT(constrained(10, 0, 0, 10), ElementsAre(12, 5, -2, 5));

    const EImageBW8 image = Step(20);
    ETransition transition;
    transition.SetHVConstraint(true);
    transition.Measure(&image, 15, 2, 35, 12);
    EXPECT_THAT(transition.GetMeasuredPoint(), IsAt(19.5, 7));
}

TEST(Transition, AbsurdInputFindsNothingOrIsRefused)
{
    const EImageBW8 image = Step(20);
    const auto findsPeak = [&](void (ETransition::*set)(uint32_t), uint32_t value, int start = 10, int end = 30) {
        ETransition transition;
        (transition.*set)(value);
        transition.Measure(&image, start, 5, end, 5);
        return transition.HasValidPoint();
    };
    for (const auto set : {&ETransition::SetThreshold, &ETransition::SetMinAmplitude, &ETransition::SetMinArea,
                           &ETransition::SetThickness})
        EXPECT_FALSE(findsPeak(set, UINT32_MAX));
    EXPECT_FALSE(findsPeak(&ETransition::SetThickness, 3, INT32_MIN, INT32_MAX));
    EXPECT_FALSE(findsPeak(&ETransition::SetThickness, 3, 20, 20));
    EXPECT_ERROR(findsPeak(&ETransition::SetThickness, 0), EError_ZeroTransitionThickness);
    EXPECT_ERROR(findsPeak(&ETransition::SetSmoothing, UINT32_MAX), EError_NotEnoughMemory);

    const EROIBW8 detached;
    EXPECT_ERROR(ETransition().Measure(&detached, 0, 0, 9, 9), EError_NoImageAncestor);
}

TEST(Transition, ThePlotMarksTheThresholdsAndThePeak)
{
    const EImageBW8 image = Step(20);
    ETransition transition;
    const auto plot = [&](int items) {
        RecordingAdapter adapter;
        transition.Plot(&adapter, items, 200, 100);
        return adapter.lines;
    };
    EXPECT_THAT(plot(EPlotItem_Thresholds | EPlotItem_Peaks), IsEmpty());

    transition.Measure(&image, 10, 5, 29, 5);
    plot(EPlotItem_Derivative);
    const auto levels = plot(EPlotItem_Thresholds), peaks = plot(EPlotItem_Peaks);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_THAT((std::array{levels[1].y0, levels[0].y0, levels[2].y0, levels[3].y0}),
                testing::Truly([](auto rows) { return std::ranges::is_sorted(rows) && rows[0] < rows[3]; }));
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_NEAR(peaks[0].x0, (levels[0].x0 + levels[0].x1) / 2.0, 1);
}

TEST(Transition, ThePictogramLiesBesideTheSegmentAndShowsTheDarkSide)
{
    ETransition transition;
    transition.SetTransitionType(ETransitionType_Bw);
    RecordingAdapter adapter;
    transition.DrawTypeIcon(&adapter, 90, 50, 110, 50);
    EXPECT_THAT(adapter.calls,
                ElementsAre("FillPolygon 82 28 118 28 118 40 82 40 #ffffff",
                            "FillPolygon 82 28 100 28 100 40 82 40 #000000", "Polygon 82 28 118 28 118 40 82 40",
                            "FillPolygon 106 34 94 40 94 28 #ff0000"));
}

} // namespace
} // namespace Veltrane::Testing
