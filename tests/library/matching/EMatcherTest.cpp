#include "matching/EMatcher.h"
#include "core/Core.h"
#include "core/engine/Sanitizers.h"
#include "matching/internal/EMatcherPattern.h"
#include "matching/internal/PoseAxes.h"
#include "matching/internal/Reductions.h"
#include "support/Images.h"
#include "support/MatchScene.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstring>
#include <numbers>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

const EImageBW8& Pattern()
{
    static const EImageBW8 pattern = RenderFigures(64, 64, {{}}, 0);
    return pattern;
}

EMatcher Learnt(FilteringMode mode = FilteringMode_Uniform)
{
    EMatcher matcher;
    matcher.SetFilteringMode(mode);
    matcher.LearnPattern(&Pattern());
    return matcher;
}

struct Tolerance
{
    double pixels, degrees = 0, scale = 0, score = 0.96;
};

void ExpectFound(EMatcher& matcher, const FigurePose& pose, const Tolerance& tolerance)
{
    SCOPED_TRACE(testing::Message() << "at " << pose.x << ", " << pose.y << ", " << pose.degrees << ", "
                                    << pose.scaleX);
    const EImageBW8 scene = RenderFigures(200, 160, {pose});
    matcher.Match(&scene);
    ASSERT_EQ(matcher.GetNumPositions(), 1u);
    const EMatchPosition found = matcher.GetPosition(0);
    EXPECT_NEAR(found.CenterX, pose.x, tolerance.pixels);
    EXPECT_NEAR(found.CenterY, pose.y, tolerance.pixels);
    EXPECT_NEAR(Zarn::ToRadians(found.Angle) * 180 / std::numbers::pi, pose.degrees, tolerance.degrees);
    EXPECT_NEAR(found.ScaleX, pose.scaleX, tolerance.scale);
    EXPECT_NEAR(found.ScaleY, pose.scaleY, tolerance.scale);
    EXPECT_GT(found.Score, tolerance.score);
}

std::string Saved(EMatcher& matcher)
{
    EMemorySerializer writer;
    matcher.SerializeFile(&writer);
    return writer.GetBytes();
}

void LoadBytes(EMatcher& matcher, const std::string& bytes)
{
    EMemorySerializer reader(bytes);
    matcher.Load(&reader);
}

template <class Field>
std::string Patched(std::string bytes, size_t offset, Field value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
    return bytes;
}

/// Over the pattern's values that are at least the threshold.
double ReferenceScore(CorrelationMode mode, const PixelView& pattern, const PixelView& under, int threshold = 0)
{
    double n = 0, p = 0, pp = 0, i = 0, ii = 0, ip = 0;
    for (int y = 0; y < pattern.height; ++y)
        for (int x = 0; x < pattern.RowBytes(); ++x)
        {
            const double a = pattern.At(x, y), b = under.At(x, y);
            if (a < threshold)
                continue;
            n += 1, p += a, pp += a * a, i += b, ii += b * b, ip += a * b;
        }
    const double varianceP = pp - p * p / n, varianceI = ii - i * i / n, covariance = ip - i * p / n;
    const double gain = std::sqrt(varianceP / varianceI);
    const double scores[] = {2 * ip / (ii + pp), 2 * covariance / (varianceI + varianceP),
                             2 * gain * ip / (gain * gain * ii + pp), covariance / std::sqrt(varianceI * varianceP)};
    return scores[mode];
}

template <class Pixel>
void ExpectReferenceScores(int width, int height)
{
    const auto pattern = RandomImage<Pixel>(width, height, 1), target = RandomImage<Pixel>(width + 20, height + 1, 2);
    for (const CorrelationMode mode : {CorrelationMode_Standard, CorrelationMode_OffsetNormalized,
                                       CorrelationMode_GainNormalized, CorrelationMode_Normalized})
    {
        EMatcherSettings settings;
        settings.correlationMode = mode;
        const ZarnMatch::EMatcherPattern placed({PixelView(pattern), PixelView(target)}, {}, settings);
        const double expected = ReferenceScore(mode, PixelView(pattern), PixelView(target, 19, 1, width, height));
        ForEachInstructionSet([&] {
            std::vector<ZarnMatch::Score> row;
            placed.ScoreRow(1, row);
            EXPECT_NEAR(placed.ScoreAt(19, 1).value, expected, 1e-5);
            EXPECT_NEAR(row.at(19).value, expected, 1e-5);
        });
        EXPECT_EQ(placed.ScoreAt(21, 0).value, ZarnMatch::kNoScore);
    }
}

} // namespace

TEST(EMatcher, FindsShiftsToAFractionOfAPixel)
{
    EMatcher matcher = Learnt();
    EXPECT_EQ(matcher.GetNumReductions(), 4u);
    EXPECT_NEAR(matcher.GetPatternSteps().angle, 2.340, 0.001);
    for (const FigurePose pose : {FigurePose{100, 80}, {61.25, 70.5}, {140.7, 45.9}})
        ExpectFound(matcher, pose, {.pixels = 0.15, .score = 0.97});

    for (const FilteringMode mode : {FilteringMode_LowPass, FilteringMode_Gradient})
    {
        matcher = Learnt(mode);
        ExpectFound(matcher, {90.2, 71}, {.pixels = 0.25, .score = 0.9});
    }
}

TEST(EMatcher, FindsAnglesAndScales)
{
    EMatcher matcher = Learnt();
    matcher.SetMinAngle(-40);
    matcher.SetMaxAngle(40);
    matcher.SetMinScale(0.8f);
    matcher.SetMaxScale(1.2f);
    for (const FigurePose pose : {FigurePose{100.3, 80.6, 30, 1.12}, {81, 75.5, -17, 0.88}, {110.8, 90.1, 4, 1.03}})
        ExpectFound(matcher, pose, {0.3, 1, 0.01});

    matcher.SetMinScaleY(0.85f);
    ExpectFound(matcher, {100, 80, 12, 1.1, 0.92}, {0.5, 1, 0.03});
}

TEST(EMatcher, SearchesTheFullTurnInAnotherUnitThanItLearntIn)
{
    EMatcher matcher = Learnt();
    const AngleUnitPelk revolutions(EAngleUnit_Revolutions);
    matcher.SetMinAngle(-0.5f);
    matcher.SetMaxAngle(0.5f);
    for (const double degrees : {-170, -75, 100, 170})
        ExpectFound(matcher, {100, 80, degrees}, {0.5, 1.5});
}

TEST(EMatcher, ListsEachCopyOnceRelativeToTheRoiAndDrawsItInTheImage)
{
    EImageBW8 scene = RenderFigures(300, 200, {{70, 60}, {160.5, 140.5}, {250, 70}});
    const EROIBW8 roi(&scene, 20, 10, 280, 190);
    EMatcher matcher = Learnt();
    matcher.SetMaxPositions(5);
    matcher.SetMinScore(0.8f);
    matcher.Match(&roi);

    ASSERT_EQ(matcher.GetNumPositions(), 3u);
    EXPECT_GE(matcher.GetPosition(0).Score, matcher.GetPosition(1).Score);
    EXPECT_NEAR(matcher.GetPosition(0).CenterX + matcher.GetPosition(1).CenterX, 50 + 230, 0.3);
    EXPECT_NEAR(matcher.GetPosition(2).CenterY, 130.5, 0.15);
    EXPECT_ERROR(matcher.GetPosition(3), EError_Parameter1OutOfRange);

    EImageBW8 canvas(300, 200);
    auto context = Zarn::CreateImageDC(&canvas);
    context->SetPen({kWhiteColor});
    EGDIDrawAdapter adapter(*context);
    matcher.Draw(&adapter, matcher.GetPosition(0).CenterX < 100 ? 0 : 1, true);
    Zarn::ReleaseImageDC(&canvas, std::move(context));
    for (const auto [x, y] : {DevicePoint{38, 28}, {101, 91}, {43, 33}})
        EXPECT_EQ(canvas.GetPixel(x, y), EBW8(255)) << x << ", " << y;

    matcher.SetMaxPositions(0);
    matcher.Match(&roi);
    EXPECT_EQ(matcher.GetNumPositions(), 0u);
    matcher.SetMaxPositions(UINT32_MAX); // what a search finds bounds what it keeps
    EXPECT_ERROR(matcher.Match(&roi), EError_Ok);
    EXPECT_GE(matcher.GetNumPositions(), 2u);
}

TEST(EMatcher, ScoresEqualAReference)
{
    // Rows shorter than one vector, shorter than the widest, and long.
    ExpectReferenceScores<EBW8>(5, 3);
    ExpectReferenceScores<EBW8>(11, 4);
    ExpectReferenceScores<EBW8>(23, 6);
    ExpectReferenceScores<EBW8>(203, 170);
    ExpectReferenceScores<EC24>(13, 9);
}

TEST(EMatcher, ScoresABrightPatternWhoseSumsExceed32Bits)
{
    // Over 2^31 / 255² samples, the squares of the image's bytes add up beyond 32 bits.
    const auto bright = [](int width, int height, uint32_t seed) {
        const auto noise = RandomImage(width, height, seed);
        return MakeImage(width, height, [&](int x, int y) { return EBW8(200 + noise.GetPixel(x, y).Value % 56); });
    };
    const auto pattern = bright(210, 200, 1), target = bright(230, 202, 2);
    const ZarnMatch::EMatcherPattern placed({PixelView(pattern), PixelView(target)}, {}, {});
    const double expected =
        ReferenceScore(CorrelationMode_Normalized, PixelView(pattern), PixelView(target, 19, 1, 210, 200));
    ForEachInstructionSet([&] { EXPECT_NEAR(placed.ScoreAt(19, 1).value, expected, 1e-5); });
}

TEST(EMatcher, ScoresOnlyThePixelsThatCount)
{
    // Between the don't-care pixels of noise lie runs of every length, and one row counts whole, across many words of
    // samples.
    const auto noise = RandomImage(203, 6, 3), target = RandomImage(230, 8, 4);
    const auto pattern = MakeImage(203, 6, [&](int x, int y) {
        const int level = noise.GetPixel(x, y).Value;
        return EBW8(y == 2 ? level | 128 : level);
    });
    constexpr int kThreshold = 100;
    EMatcherSettings settings;
    settings.dontCareThreshold = kThreshold;
    const ZarnMatch::EMatcherPattern placed({PixelView(pattern), PixelView(target)}, {}, settings);
    const double expected =
        ReferenceScore(CorrelationMode_Normalized, PixelView(pattern),
                       PixelView(target, 21, 2, pattern.GetWidth(), pattern.GetHeight()), kThreshold);
    ForEachInstructionSet([&] {
        std::vector<ZarnMatch::Score> row;
        placed.ScoreRow(2, row);
        EXPECT_NEAR(placed.ScoreAt(21, 2).value, expected, 1e-5);
        EXPECT_NEAR(row.at(21).value, expected, 1e-5);
    });
}

TEST(EMatcher, PosesThePixelsThatCountOnEveryInstructionSet)
{
    // The samples are counted in vectors, the last of them partial; the middle row is all don't-care, and the row after
    // it counts whole, so that a run ends a row where the next row's run begins. The bright pattern's squares add up
    // beyond 32 bits, and the largest pattern's runs are found in several blocks of rows; their targets are dark, so
    // that the target's own sums stay small. Rows of up to 57 samples are split into their runs within one word.
    struct Case
    {
        int width, height, lowest, highest, targetHighest;
    };
    for (const Case& c : {Case{5, 3, 0, 255, 255},
                          {23, 6, 0, 255, 255},
                          {57, 4, 0, 255, 255},
                          {203, 7, 0, 255, 255},
                          {240, 240, 200, 255, 50},
                          {300, 240, 0, 255, 50}})
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto noise = RandomImage(c.width, c.height, 5), targetNoise = RandomImage(c.width + 3, c.height + 2, 6);
        const auto pattern = MakeImage(c.width, c.height, [&](int x, int y) {
            const int level = c.lowest + noise.GetPixel(x, y).Value % (c.highest - c.lowest + 1);
            return EBW8(c.lowest > 0            ? level
                        : y == c.height / 2     ? level & 63
                        : y == c.height / 2 + 1 ? level | 128
                                                : level);
        });
        const auto target = MakeImage(c.width + 3, c.height + 2, [&](int x, int y) {
            return EBW8(targetNoise.GetPixel(x, y).Value % (c.targetHighest + 1));
        });
        for (const int threshold : {0, 100})
        {
            EMatcherSettings settings;
            settings.dontCareThreshold = threshold;
            const double expected = ReferenceScore(CorrelationMode_Normalized, PixelView(pattern),
                                                   PixelView(target, 2, 1, c.width, c.height), threshold);
            ForEachInstructionSet([&] {
                const ZarnMatch::EMatcherPattern placed({PixelView(pattern), PixelView(target)}, {}, settings);
                EXPECT_NEAR(placed.ScoreAt(2, 1).value, expected, 1e-5) << "threshold " << threshold;
            });
        }
    }
}

TEST(EMatcher, PosesATurnedPatternAlikeOnEveryInstructionSet)
{
    // Vectors work out where eight samples at a time lie in the pattern and may write on into the next stretch; the
    // scalar loop, the reference, looks up each sample's row. A don't-care corner leaves rows of one run or none, and
    // every fifth row splits into many.
    const auto noise = RandomImage(61, 37, 7), target = RandomImage(120, 110, 8);
    const auto pattern = MakeImage(61, 37, [&](int x, int y) {
        const int level = noise.GetPixel(x, y).Value;
        return EBW8(x + y < 20 ? 0 : y % 5 == 0 ? level : level | 128);
    });
    for (const ZarnMatch::Pose pose : {ZarnMatch::Pose{33, 1.1f, 0.8f}, ZarnMatch::Pose{-120, 0.6f, 1.3f}})
        for (const uint32_t threshold : {0u, 100u})
        {
            SCOPED_TRACE(testing::Message() << pose.angle << " degrees, threshold " << threshold);
            EMatcherSettings settings;
            settings.dontCareThreshold = threshold;
            std::vector<float> reference;
            ForEachInstructionSet([&] {
                const ZarnMatch::EMatcherPattern placed({PixelView(pattern), PixelView(target)}, pose, settings);
                std::vector<float> scores;
                std::vector<ZarnMatch::Score> row;
                for (int y = placed.Places().top; y < placed.Places().Bottom(); y += 7)
                {
                    placed.ScoreRow(y, row);
                    for (const ZarnMatch::Score& score : row)
                        scores.push_back(score.value);
                }
                ASSERT_FALSE(scores.empty());
                if (reference.empty())
                    reference = scores;
                EXPECT_EQ(scores, reference);
            });
        }
}

TEST(EMatcher, ScoresEachPlaceOfARowAsItScoresItAlone)
{
    // A row's places are summed several at a time, in vectors of several widths, the last of them overlapping.
    const auto pattern = RandomImage(9, 7, 1);
    for (const int places : {1, 3, 4, 5, 7, 8, 9, 13, 16, 17, 21, 40})
    {
        SCOPED_TRACE(places);
        const auto target = RandomImage(9 + places - 1, 9, 2);
        const ZarnMatch::EMatcherPattern placed({PixelView(pattern), PixelView(target)}, {}, {});
        ForEachInstructionSet([&] {
            std::vector<ZarnMatch::Score> row;
            placed.ScoreRow(1, row);
            ASSERT_EQ(std::ssize(row), places);
            for (int x = 0; x < places; ++x)
                EXPECT_EQ(row[x].value, placed.ScoreAt(x, 1).value) << "at " << x;
        });
    }
}

TEST(EMatcher, ScoresATurnedPatternAtEachPlaceAsAlongItsRow)
{
    // A turned pattern crosses the rows in runs of every length, some longer than the widest vector and some shorter
    // than the narrowest; a place is scored alone once it has been scored before, and a row's places together. Where
    // the target is flat, on the right, the score is undefined, and no contrast changes that.
    const auto noise = RandomImage(160, 140, 6);
    const auto target = MakeImage(160, 140, [&](int x, int y) { return x < 60 ? noise.GetPixel(x, y) : EBW8(90); });
    const auto pattern = RandomImage(53, 41, 5);
    for (const EMatchContrastMode contrast :
         {EMatchContrastMode_Normal, EMatchContrastMode_Inverse, EMatchContrastMode_Any})
    {
        SCOPED_TRACE(contrast);
        EMatcherSettings settings;
        settings.contrastMode = contrast;
        const ZarnMatch::EMatcherPattern placed({PixelView(pattern), PixelView(target)}, {20, 1.1f, 0.9f}, settings);
        ForEachInstructionSet([&] {
            std::vector<ZarnMatch::Score> row;
            for (const int y : {30, 31})
            {
                placed.ScoreRow(y, row);
                for (int x = placed.Places().left; x < placed.Places().Right(); ++x)
                    EXPECT_EQ(row.at(x - placed.Places().left).value, placed.ScoreAt(x, y).value)
                        << "at " << x << ", " << y;
            }
            EXPECT_EQ(row.back().value, ZarnMatch::kUndefinedScore);
        });
    }
}

TEST(EMatcher, FindsWhatAFreshMatcherFindsAfterSearchingWithOtherRanges)
{
    const EImageBW8 scene = RenderFigures(200, 160, {{100.4, 80.3, 6, 1.04}});
    const auto search = [&](EMatcher& matcher) {
        matcher.SetMinAngle(-10);
        matcher.SetMaxAngle(10);
        matcher.SetMinScale(0.9f);
        matcher.SetMaxScale(1.1f);
        matcher.Match(&scene);
        return matcher.GetPosition(0);
    };

    EMatcher fresh = Learnt(), used = Learnt();
    used.SetMinAngle(-40);
    used.SetMaxAngle(40);
    used.SetMinScaleX(0.8f);
    used.SetMaxScaleY(1.2f);
    const EImageBW8 before = RenderFigures(200, 160, {{70, 60, -30, 0.85}});
    used.Match(&before);
    EXPECT_EQ(search(used), search(fresh));
}

TEST(EMatcher, FindsAnExactNegativeInColour)
{
    const auto tinted = [](int level) { return EC24(level, level / 2, 255 - level); };
    const auto pattern = MakeImage<EC24>(64, 64, [&](int x, int y) { return tinted(Pattern().GetPixel(x, y).Value); });
    const auto scene = MakeImage<EC24>(120, 100, [&](int x, int y) {
        const EC24 color = pattern.GetPixel(std::clamp(x - 41, 0, 63), std::clamp(y - 19, 0, 63));
        return EC24(255 - color.C0, 255 - color.C1, 255 - color.C2);
    });
    EMatcher matcher;
    matcher.SetContrastMode(EMatchContrastMode_Inverse);
    matcher.SetInterpolate(false);
    matcher.LearnPattern(&pattern);
    matcher.Match(&scene);
    EXPECT_EQ(matcher.GetPosition(0), (EMatchPosition{.CenterX = 73, .CenterY = 51, .Score = 1}));
    EXPECT_ERROR(matcher.Match(&Pattern()), EError_GrayLevelImageExpected);
}

TEST(EMatcher, IgnoresClutterUnderDontCarePixels)
{
    const auto isInDisc = [](int dx, int dy) { return std::hypot(dx - 10, dy + 10) < 10; };
    const auto pattern =
        MakeImage(64, 64, [&](int x, int y) { return isInDisc(x - 32, y - 32) ? 0 : Pattern().GetPixel(x, y); });
    const EImageBW8 clean = RenderFigures(200, 160, {{100, 80}}), clutter = RandomImage(200, 160);
    const auto scene =
        MakeImage(200, 160, [&](int x, int y) { return (isInDisc(x - 100, y - 80) ? clutter : clean).GetPixel(x, y); });

    EMatcher matcher;
    matcher.SetDontCareThreshold(1);
    matcher.LearnPattern(&pattern);
    matcher.Match(&scene);
    EXPECT_NEAR(matcher.GetPosition(0).CenterX, 100, 0.5);
    EXPECT_NEAR(matcher.GetPosition(0).CenterY, 80, 0.5);
    EXPECT_GT(matcher.GetPosition(0).Score, 0.99);

    matcher.SetDontCareThreshold(255);
    matcher.LearnPattern(&pattern);
    EXPECT_TRUE(matcher.GetPatternLearnt());
    EXPECT_ERROR(matcher.Match(&scene), EError_NoPatternLearnt);
}

TEST(EMatcher, RefusesWhatItCannotSearch)
{
    EMatcher matcher = Learnt();
    const EImageBW8 scene(100, 100), empty;
    EXPECT_ERROR(matcher.Match(&empty), EError_NoImageLearnt);
    matcher.SetMinScale(1e9);
    matcher.SetMaxScale(1e9);
    matcher.Match(&scene);
    EXPECT_EQ(matcher.GetNumPositions(), 0u);

    // Ranges that would have it try millions of poses at every place, which a file may hold.
    matcher.SetMinScale(1);
    matcher.SetMaxScale(4e6f);
    EXPECT_ERROR(matcher.Match(&scene), EError_TooManyMatchPoses);
    matcher.SetMaxScale(1);
    matcher.SetMinAngle(-3.6e7f);
    matcher.SetMaxAngle(3.6e7f);
    EXPECT_ERROR(matcher.Match(&scene), EError_TooManyMatchPoses);
    matcher.SetMinAngle(-180);
    matcher.SetMaxAngle(180);
    matcher.SetMinScaleX(0.5f);
    matcher.SetMaxScaleX(2);
    matcher.SetMinScaleY(0.5f);
    matcher.SetMaxScaleY(2);
    EXPECT_ERROR(matcher.Match(&scene), EError_Ok);

    // Those poses for an unreduced pattern that a file lets stick out of a small image by its whole size, at each of
    // some ten thousand places: this would compare values for half a minute to minutes.
    const EImageBW8 half = RenderFigures(32, 32, {{16, 16, 0, 0.5}}, 0);
    EMatcher unreduced;
    unreduced.SetMinReducedArea(1024);
    unreduced.LearnPattern(&half);
    unreduced.SetMinAngle(-180);
    unreduced.SetMaxAngle(180);
    unreduced.SetMinScaleX(0.5f);
    unreduced.SetMaxScaleX(2);
    unreduced.SetMinScaleY(0.5f);
    unreduced.SetMaxScaleY(2);
    const std::string file = Saved(unreduced);
    const EImageBW8 small = RenderFigures(48, 48, {{24, 24, 0, 0.5}});
    for (const int32_t extension : {32, 0})
    {
        LoadBytes(unreduced, Patched(Patched(file, file.size() - 8, extension), file.size() - 4, extension));
        EXPECT_ERROR(unreduced.Match(&small), extension > 0 ? EError_TooManyMatchPlaces : EError_Ok);
    }

    // A file's tiny step would give twenty thousand scales of a small pattern that sticks out by its whole size: few
    // values at each place, but each place where it sticks out is clipped and summed again. This took eighteen
    // seconds, and no learnt pattern has such a step: the file is refused.
    const EImageBW8 dots = RenderFigures(12, 12, {{6, 6, 0, 0.2}}, 0);
    EMatcher sticking;
    sticking.SetMinReducedArea(144);
    sticking.LearnPattern(&dots);
    sticking.SetMaxScaleY(1.002f);
    const std::string steps = Saved(sticking);
    EXPECT_ERROR(LoadBytes(sticking, Patched(Patched(Patched(steps, steps.size() - 16, 1e-7f), steps.size() - 8, 12),
                                             steps.size() - 4, 12)),
                 EError_BadFileFormat);

    matcher.SetMinReducedArea(4097);
    EXPECT_ERROR(matcher.LearnPattern(&Pattern()), EError_PatternTooSmall);
    matcher.SetMinReducedArea(1);
    EXPECT_ERROR(matcher.LearnPattern(&Pattern()), EError_PatternTooLarge);
    EXPECT_ERROR(matcher.Match(&scene), EError_NoPatternLearnt);
}

TEST(EMatcher, RefusesSettingsOutsideTheirRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    const std::pair<const char*, std::function<void(EMatcher&)>> setters[] = {
        {"SetMinScale(0)", [](EMatcher& m) { m.SetMinScale(0); }},
        {"SetMinScale(-1)", [](EMatcher& m) { m.SetMinScale(-1); }},
        {"SetMaxScaleX(-0.8)", [](EMatcher& m) { m.SetMaxScaleX(-0.8f); }},
        {"SetMinScaleY(NaN)", [&](EMatcher& m) { m.SetMinScaleY(nan); }},
        {"SetMinAngle(-inf)", [&](EMatcher& m) { m.SetMinAngle(-infinity); }},
        {"SetMaxAngle(NaN)", [&](EMatcher& m) { m.SetMaxAngle(nan); }},
        {"SetMinScore(NaN)", [&](EMatcher& m) { m.SetMinScore(nan); }},
        {"SetInitialMinScore(NaN)", [&](EMatcher& m) { m.SetInitialMinScore(nan); }},
        {"SetCorrelationMode(77)", [](EMatcher& m) { m.SetCorrelationMode(CorrelationMode(77)); }},
        {"SetContrastMode(77)", [](EMatcher& m) { m.SetContrastMode(EMatchContrastMode(77)); }},
        {"SetContrastMode(-1)", [](EMatcher& m) { m.SetContrastMode(EMatchContrastMode(-1)); }},
    };
    for (const auto& setter : setters)
    {
        const auto& name = setter.first;
        const auto& set = setter.second;
        EMatcher matcher = Learnt();
        const std::string before = Saved(matcher);
        EXPECT_ERROR(set(matcher), EError_Parameter1OutOfRange) << name;
        EXPECT_EQ(Saved(matcher), before) << name;
    }

    // A range whose ends are each fine, and which a file can also bring.
    const EImageBW8 scene = RenderFigures(200, 160, {{100, 80}});
    EMatcher matcher = Learnt();
    matcher.SetMinScale(1.1f);
    matcher.SetMaxScale(0.9f);
    EXPECT_ERROR(matcher.Match(&scene), EError_ParametersOutOfRange);
    EXPECT_EQ(matcher.GetNumPositions(), 0u);
    EXPECT_THAT(ErrorText([&] { matcher.Match(&scene); }), testing::HasSubstr("SetMinScaleX and SetMaxScaleX"));

    // A capacity far beyond what a search can find costs no more than what it finds.
    matcher.SetMinScale(0.9f);
    matcher.SetMaxScale(1.1f);
    matcher.SetMaxPositions(std::numeric_limits<uint32_t>::max());
    matcher.SetMinScore(0.9f);
    matcher.Match(&scene);
    EXPECT_EQ(matcher.GetNumPositions(), 1u);
}

TEST(EMatcher, AFileReplacedWhileItLoadsGivesOneWholeFile)
{
    // Files of other lengths: patterns of other sizes.
    EMatcher narrow = Learnt(), wide;
    wide.SetFilteringMode(FilteringMode_LowPass);
    const EImageBW8 smaller = RenderFigures(40, 36, {{}}, 0);
    wide.LearnPattern(&smaller);
    wide.SetMaxAngle(30);
    const TemporaryFolder folder;
    const std::string path = folder.File("pattern.mch");
    const ReplacingWriter writer(path, {Saved(narrow), Saved(wide)});
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
         std::chrono::steady_clock::now() < end;)
    {
        EMatcher matcher;
        ASSERT_EQ(ErrorOf([&] { matcher.Load(path); }), EError_Ok);
        ASSERT_EQ(matcher.GetMaxAngle(), matcher.GetFilteringMode() == FilteringMode_LowPass ? 30 : 0);
    }
    EXPECT_GT(writer.Replacements(), 10);
}

TEST(EMatcher, GridsAndReductionsRoundAsStoredTemplatesExpect)
{
    EXPECT_THAT(ZarnMatch::MatchStepGrid(-10, 10, 3), testing::FieldsAre(-9, 7));
    EXPECT_THAT(ZarnMatch::MatchStepGrid(5, 20, 4), testing::FieldsAre(5, 4));

    const EImageBW8 stripes = MakeImage(83, 3, [](int x, int y) { return y == 2 ? x % 2 : y; }), halved(42, 2);
    ForEachInstructionSet([&] {
        ZarnMatch::ReduceUniform(PixelView(stripes), PixelView(halved));
        EXPECT_TRUE(SamePixels(halved, MakeImage(42, 2, [](int x, int y) { return y == 0 ? x < 40 : x == 40; })));
    });
}

TEST(EMatcher, HalvesAPatternWithoutItsDontCarePixels)
{
    // Values below 10 are left out of each 2 x 2 block; the last column and row have blocks of their own.
    const int grey[3][5] = {{20, 30, 5, 40, 7}, {24, 2, 60, 80, 9}, {1, 50, 3, 100, 11}};
    const EImageBW8 pattern = MakeImage(5, 3, [&](int x, int y) { return grey[y][x]; }), halved(3, 2);
    ZarnMatch::ReduceUniformMasked(PixelView(pattern), PixelView(halved), 10);
    const int expected[2][3] = {{74 / 3, 180 / 3, 0}, {50, 100, 11}};
    EXPECT_TRUE(SamePixels(halved, MakeImage(3, 2, [&](int x, int y) { return expected[y][x]; })));

    // Each channel by itself.
    const uint8_t colour[] = {200, 5, 30, 100, 50, 9, 7, 12, 255};
    EImageC24 colourPattern(3, 1), colourHalved(2, 1);
    std::memcpy(PixelView(colourPattern).Row(0), colour, sizeof colour);
    ZarnMatch::ReduceUniformMasked(PixelView(colourPattern), PixelView(colourHalved), 10);
    const uint8_t* out = PixelView(colourHalved).Row(0);
    EXPECT_THAT(std::vector<int>(out, out + 6), testing::ElementsAre(150, 50, 30, 0, 12, 255));
}

TEST(EMatcher, HalvesWidePatternsAsItHalvesNarrowOnes)
{
    // Rows wide enough to be halved many blocks at a time or with blocks left over, and rows of fewer blocks than are
    // halved at once; blocks with none to four pixels that count, and a last column and row of their own; above 255 no
    // pixel counts.
    for (const int width : {70, 37, 11})
    {
        const EImageBW8 pattern =
            MakeImage(width, 5, [](int x, int y) { return (x * 37 + y * 101 + x * y * 7) % 256; });
        const int halvedWidth = (width + 1) / 2;
        for (const uint32_t threshold : {0u, 100u, 255u, 256u, 1000u})
        {
            const auto mean = [&](int x, int y) {
                uint32_t sum = 0, count = 0;
                for (int row = 2 * y; row <= std::min(2 * y + 1, 4); ++row)
                    for (int column = 2 * x; column <= std::min(2 * x + 1, width - 1); ++column)
                        if (const uint32_t value = pattern.GetPixel(column, row).Value; value >= threshold)
                        {
                            sum += value;
                            ++count;
                        }
                return int(count == 0 ? 0 : sum / count);
            };
            ForEachInstructionSet([&] {
                const EImageBW8 halved(halvedWidth, 3);
                ZarnMatch::ReduceUniformMasked(PixelView(pattern), PixelView(halved), threshold);
                EXPECT_TRUE(SamePixels(halved, MakeImage(halvedWidth, 3, mean)))
                    << "width " << width << ", threshold " << threshold;
            });
        }
    }
}

TEST(EMatcherFile, ReloadsWithIdenticalResults)
{
    EMatcher fresh;
    EXPECT_EQ(Saved(fresh).size(), 336u);
    EXPECT_THAT(Saved(fresh), testing::StartsWith("\x45\x20\x10\x75"));

    const TemporaryFolder folder;
    const EImageBW8 scene = RenderFigures(200, 160, {{90.4, 70, 9}});
    for (const FilteringMode mode : {FilteringMode_Uniform, FilteringMode_Gradient})
    {
        EMatcher matcher = Learnt(mode), loaded;
        matcher.SetMaxAngle(20);
        matcher.Save(folder.File("figure.MCH"));
        loaded.Load(folder.File("figure.MCH"));
        matcher.Match(&scene);
        loaded.Match(&scene);
        EXPECT_EQ(loaded.GetPosition(0), matcher.GetPosition(0));

        LoadBytes(loaded, Patched(Saved(fresh), 64, 1));
        EXPECT_FALSE(loaded.GetPatternLearnt());
    }
}

TEST(EMatcherFile, ReadsVersion3)
{
    std::string bytes = "\x45\x20\x03\x66";
    const auto append = [&](auto... fields) { (bytes.append(reinterpret_cast<const char*>(&fields), 4), ...); };
    append(1.f, 1.f, 0, 64, 1, 1, 0.f, 0.f, 1, 1.f, 1.f, 1.f, 1.f, 0, 1, 3, 0, 0.5f, 0, 63, 64);
    for (int y = 0; y < 64; ++y)
        bytes.append(reinterpret_cast<const char*>(Pattern().PixelAt(0, y)), 64);

    EMatcher matcher;
    LoadBytes(matcher, bytes);
    EXPECT_EQ(matcher.GetPatternWidth(), 63);
    EXPECT_EQ(matcher.GetMinScore(), 0.5f);
    const EImageBW8 scene = RenderFigures(200, 160, {{100, 80}});
    matcher.Match(&scene);
    EXPECT_NEAR(matcher.GetPosition(0).CenterX, 99.5, 0.15);
}

TEST(EMatcherFile, AFileSavedInOneAngleUnitMatchesAsTheOriginalInEach)
{
    // Degrees in each unit.
    const std::pair<EAngleUnit, double> units[] = {{EAngleUnit_Degrees, 1},
                                                   {EAngleUnit_Radians, 180 / std::numbers::pi},
                                                   {EAngleUnit_Grades, 0.9},
                                                   {EAngleUnit_Revolutions, 360}};
    const EImageBW8 scene = RenderFigures(200, 160, {{100.3, 80.6, 12}});
    struct Found
    {
        float x, y, degrees, score;
    };
    const auto search = [&](EMatcher& matcher, double degreesPerUnit) {
        const auto started = std::chrono::steady_clock::now();
        matcher.Match(&scene);
        EXPECT_LT(std::chrono::steady_clock::now() - started,
                  std::chrono::seconds(kAddressSanitizer || kThreadSanitizer ? 20 : 2));
        EXPECT_GE(matcher.GetNumPositions(), 1u);
        const EMatchPosition found = matcher.GetPosition(0);
        return Found{found.CenterX, found.CenterY, static_cast<float>(found.Angle * degreesPerUnit), found.Score};
    };
    for (const auto& [savedIn, savedDegrees] : units)
    {
        std::string bytes;
        Found original{};
        {
            const AngleUnitPelk unit(savedIn);
            EMatcher matcher = Learnt();
            matcher.SetMinAngle(static_cast<float>(-20 / savedDegrees));
            matcher.SetMaxAngle(static_cast<float>(20 / savedDegrees));
            original = search(matcher, savedDegrees);
            bytes = Saved(matcher);
        }
        EXPECT_NEAR(original.degrees, 12, 1);
        for (const auto& [loadedIn, loadedDegrees] : units)
        {
            const AngleUnitPelk unit(loadedIn);
            EMatcher matcher;
            LoadBytes(matcher, bytes);
            // The range is the caller's, as the file's angles are read in the unit of the moment.
            matcher.SetMinAngle(static_cast<float>(-20 / loadedDegrees));
            matcher.SetMaxAngle(static_cast<float>(20 / loadedDegrees));
            const Found found = search(matcher, loadedDegrees);
            const std::string pair = std::to_string(savedIn) + " then " + std::to_string(loadedIn);
            EXPECT_NEAR(found.x, original.x, 0.01) << pair;
            EXPECT_NEAR(found.y, original.y, 0.01) << pair;
            EXPECT_NEAR(found.degrees, original.degrees, 0.01) << pair;
            EXPECT_NEAR(found.score, original.score, 1e-4) << pair;
        }
    }
}

TEST(EMatcherFile, BadFileLeavesTheFormerPatternWorking)
{
    EMatcher matcher = Learnt();
    const std::string good = Saved(matcher);
    constexpr size_t kMaxAngle = 28, kWidth = 312, kRowLength = 320;
    const std::pair<std::string, EError> cases[] = {
        {Patched(good, 0, 0x74102145), EError_NotAMatchFile},
        {Patched(good, 0, 0x74112045), EError_UnsupportedMatchFileVersion},
        {Patched(good, 0, 0x76102045), EError_BadFileFormat},
        {Patched(good, kMaxAngle, NAN), EError_BadFileFormat},
        {Patched(good, kWidth + 4, 1 << 30), EError_BadFileFormat},
        {Patched(good, kRowLength, 8), EError_BadFileFormat},
        {good.substr(0, 100), EError_FileErrorWhileReading},
        {good.substr(0, good.size() - 1), EError_FileErrorWhileReading},
        // A scale step far finer than a learnt pattern's.
        {Patched(good, good.size() - 20, 1e-4f), EError_BadFileFormat},
    };
    for (const auto& each : cases)
    {
        EXPECT_ERROR(LoadBytes(matcher, each.first), each.second);
        EXPECT_EQ(Saved(matcher), good);
    }

    // An angle step of another unit, or far finer than the pattern's own (2.34 degrees learnt), gives way to the
    // pattern's own: no call sets one, so that it can only be the learnt one of another unit, or crafted.
    for (const float step : {2.34f / 57.3f, 0.000488f})
    {
        LoadBytes(matcher, Patched(good, good.size() - 24, step));
        EXPECT_NEAR(matcher.GetPatternSteps().angle, 2.340, 0.001) << step;
    }
    LoadBytes(matcher, good);

    // A step of 0 is replaced; an extension lets the pattern stick out of the image.
    LoadBytes(matcher, Patched(Patched(good, good.size() - 24, 0), good.size() - 8, 16));
    EXPECT_NEAR(matcher.GetPatternSteps().angle, 2.340, 0.001);
    const EImageBW8 scene = RenderFigures(200, 160, {{24, 80}});
    matcher.Match(&scene);
    EXPECT_NEAR(matcher.GetPosition(0).CenterX, 24, 0.15);
    EXPECT_EQ(matcher.GetPosition(0).AreaRatio, 0.875f);
}
