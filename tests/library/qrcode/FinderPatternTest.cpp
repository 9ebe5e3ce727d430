#include "qrcode/internal/detector/FinderPatternDetector.h"

#include "core/EException.h"
#include "gauging/ETransition.h"
#include "gauging/internal/ProfileSampling.h"
#include "qrcode/internal/detector/ProfileEdges.h"

#include "qrcode/internal/locator/FinderTemplate.h"
#include "support/Images.h"
#include "support/Points.h"

#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnQRCode;
using namespace Veltrane::Testing;

namespace
{

/// A dark finder pattern with a corner at (left, top), on a light ground.
int FinderPixel(int x, int y, int left, int top, int module, int dark = 0, int light = 255)
{
    const int inset = std::min({x - left, y - top, left + 7 * module - 1 - x, top + 7 * module - 1 - y});
    return inset < 0 || inset / module == 1 ? light : dark;
}

} // namespace

TEST(FinderRun, NeedsTheProportionsAPureCoreAndQuietSides)
{
    struct Case
    {
        std::vector<float> edges;
        bool isRun;
    };
    const Case cases[] = {{{10, 14, 18, 30, 34, 38}, true},
                          {{10, 14, 22, 30, 34, 38}, false},         // the second stretch is twice the first
                          {{10, 14, 18, 22, 24, 30, 34, 38}, true},  // a sixth of the core is interrupted
                          {{10, 14, 18, 22, 26, 30, 34, 38}, false}, // a third
                          {{5, 8, 10, 14, 18, 30, 34, 38, 40, 42}, true},
                          {{5, 9, 10, 14, 18, 30, 34, 38}, false},
                          {{10, 14, 18, 30, 34, 38, 39, 60}, false},
                          {{10, 14, 18, 30, 34, 38, 39}, true}}; // the last edge of a line does not crowd
    for (const Case& c : cases)
    {
        ScanLine line;
        for (const float position : c.edges)
            line.push_back({position, line.size() % 2 == 1});
        std::vector<FinderRun> runs;
        FindRuns(line, 0, runs);
        const auto spansAll = [](const FinderRun& run) { return run.start == 10 && run.end == 38 && !run.inverted; };
        EXPECT_EQ(std::any_of(runs.begin(), runs.end(), spansAll), c.isRun) << testing::PrintToString(c.edges);
    }
}

TEST(FinderPattern, RunsCrossAtTheirCentresAndMerge)
{
    const FinderRun row{10, 38, 50};
    const auto crossings = [&](const FinderRun& column, float minIsotropy = 0.8f) {
        return CrossRuns({&row, 1}, {&column, 1}, minIsotropy).size();
    };
    EXPECT_EQ(crossings({36, 64, 25}), 1u);
    EXPECT_EQ(crossings({36, 64, 22}) + crossings({36, 64, 26}) + crossings({38, 66, 24}), 0u);
    EXPECT_EQ(crossings({36, 64, 24, true}), 0u);
    EXPECT_EQ(crossings({39.5f, 60.5f, 24}), 0u);
    EXPECT_EQ(crossings({39.5f, 60.5f, 24}, 0.7f), 1u);

    const auto at = [](float x, float size) { return FinderPattern{{x, 50}, size, size, {}, {}}; };
    const std::vector<FinderPattern> merged =
        MergeCrossings(std::vector{at(20, 28), at(23, 28), at(21.5f, 27), at(20, 22)});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_THAT(merged[0].centre, IsAt(20.75, 50));
    EXPECT_THAT(merged[1].centre, IsAt(22.25, 50));
    EXPECT_EQ(merged[1].sizeX, 27.5f);
}

TEST(FinderPatternDetector, FindsAPatternAndLooksUpItsEdges)
{
    EImageBW8 image = MakeImage(161, 100, [](int x, int y) { return FinderPixel(x, y, 110, 60, 4); });
    const EROIBW8 roi(&image, 100, 50, 61, 50);
    for (const int step : {1, 2})
    {
        // The lines of the image itself start at its edge, which the scan places in a way of its own.
        const FinderPatternDetector whole(image, step, 0.8f);
        ASSERT_EQ(whole.GetFinderPatterns().size(), 1u);
        EXPECT_THAT(whole.GetFinderPatterns()[0].centre, IsAt(123.5, 73.5, 0.4));
        EXPECT_EQ(whole.FindRowTransition({129, 74}, true, 1), 129.5f);
        EXPECT_EQ(whole.FindColumnTransition({124, 79}, false, 5), 83.5f);

        const FinderPatternDetector detector(roi, step, 0.8f);
        ASSERT_EQ(detector.GetFinderPatterns().size(), 1u);
        EXPECT_THAT(detector.GetFinderPatterns()[0].centre, IsAt(23.5, 23.5, 0.4));
        EXPECT_EQ(detector.GetFinderPatterns()[0].sizeY, 28);

        EXPECT_EQ(detector.FindRowTransition({29, 24}, true, 1), 29.5f);
        EXPECT_EQ(detector.FindRowTransition({29, 24}, false, 4), std::nullopt);
        EXPECT_EQ(detector.FindColumnTransition({24, 29}, false, 5), 33.5f);
        for (const float outside : {-0.6f, 49.5f, 1e20f, NAN})
            EXPECT_EQ(detector.FindRowTransition({29, outside}, true, 100), std::nullopt) << outside;

        // Several points at once find what each finds alone, where they share a line and where they do not: on the
        // ring, through the light ring and through the core.
        const EPoint points[] = {{15, 12}, {15, 12.2f}, {15, 16}, {29, 16}, {29, 20}, {29, 20.3f}, {29, 60}};
        std::optional<float> found[std::size(points)];
        detector.FindRowTransitions(points, true, 3, found);
        for (std::size_t i = 0; i < std::size(points); ++i)
            EXPECT_EQ(found[i], detector.FindRowTransition(points[i], true, 3)) << step << ", " << i;
        const EPoint across[] = {{12, 15}, {12.2f, 15}, {16, 15}, {16, 29}, {20, 29}, {20.3f, 29}, {-5, 29}};
        detector.FindColumnTransitions(across, true, 3, found);
        for (std::size_t i = 0; i < std::size(across); ++i)
            EXPECT_EQ(found[i], detector.FindColumnTransition(across[i], true, 3)) << step << ", " << i;
        EXPECT_NE(found[2], std::nullopt);
        EXPECT_EQ(found[3], std::nullopt);
        EXPECT_NE(found[4], std::nullopt);
    }
}

// Noise holds so many column runs that the rows are searched only where they may cross one; the patterns planted in it,
// upright and inverted, of several sizes and up to the borders, must all be found.
TEST(FinderPatternDetector, FindsThePatternsPlantedInNoise)
{
    struct Planted
    {
        int left, top, module;
        bool inverted;
    };
    const Planted planted[] = {{20, 30, 3, false},  {150, 40, 5, true},  {300, 20, 4, false},
                               {60, 180, 6, false}, {230, 200, 2, true}, {376, 3, 3, false}};
    std::mt19937 random(8);
    std::vector<std::uint8_t> noise(400 * 300);
    for (std::uint8_t& pixel : noise)
        pixel = static_cast<std::uint8_t>(random() >> 24);
    const EImageBW8 image = MakeImage(400, 300, [&](int x, int y) {
        for (const Planted& p : planted)
        {
            const int quiet = 2 * p.module, side = 7 * p.module;
            if (x >= p.left - quiet && x < p.left + side + quiet && y >= p.top - quiet && y < p.top + side + quiet)
            {
                const int value = FinderPixel(x, y, p.left, p.top, p.module);
                return p.inverted ? 255 - value : value;
            }
        }
        return int(noise[std::size_t(y) * 400 + x]);
    });
    for (const int step : {1, 2})
    {
        const FinderPatternDetector detector(image, step, 0.8f);
        const std::vector<FinderPattern>& patterns = detector.GetFinderPatterns();
        EXPECT_GT(patterns.size(), 50u) << step; // the noise's own
        for (const Planted& p : planted)
        {
            const float half = 3.5f * float(p.module) - 0.5f;
            const EPoint centre(float(p.left) + half, float(p.top) + half);
            EXPECT_TRUE(std::any_of(patterns.begin(), patterns.end(),
                                    [&](const FinderPattern& found) {
                                        return found.IsInverted() == p.inverted &&
                                               std::abs(found.centre.X - centre.X) < 1 &&
                                               std::abs(found.centre.Y - centre.Y) < 1 &&
                                               std::abs(found.sizeX - float(7 * p.module)) < float(p.module);
                                    }))
                << step << ": " << p.left << ", " << p.top;
        }
    }
}

TEST(FinderPatternDetector, TheAutomaticPrecisionIsCoarseOnlyInLargeFields)
{
    EXPECT_EQ(ScanStep(EQRCodeScanPrecision_Automatic, EImageBW8(640, 480)), 1);
    EXPECT_EQ(ScanStep(EQRCodeScanPrecision_Automatic, EImageBW8(641, 1)), 2);
    EXPECT_EQ(ScanStep(EQRCodeScanPrecision_Automatic, EImageBW8(1, 481)), 2);
    EXPECT_EQ(ScanStep(EQRCodeScanPrecision_Fine, EImageBW8(641, 1)), 1);
    EXPECT_EQ(ScanStep(EQRCodeScanPrecision_Coarse, EImageBW8(1, 1)), 2);
}

TEST(FinderTemplate, HasTheLevelsTheShearAndTheMixedEdges)
{
    const auto ideal = [](int dark, int light) {
        return MakeImage(70, 70, [=](int x, int y) { return FinderPixel(x, y, 0, 0, 10, dark, light); });
    };
    EXPECT_TRUE(SamePixels(DrawFinderTemplate(70, 70, 0, false), ideal(128, 255)));
    EXPECT_TRUE(SamePixels(DrawFinderTemplateAntialiased(70, 70, 0, true), ideal(255, 8)));

    for (const auto& [shear, topLead, bottomLead] : {std::tuple(3.5f, 4, 0), {-3.5f, 0, 3}})
    {
        const EImageBW8 sheared = DrawFinderTemplate(70, 70, shear, false);
        ASSERT_EQ(sheared.GetWidth(), 74);
        for (const auto& [y, lead] : {std::pair(0, topLead), {69, bottomLead}})
            for (int x = 0; x < 74; ++x)
                EXPECT_EQ(sheared.GetPixel(x, y).Value, x >= lead && x < lead + 70 ? 128 : 0) << x << ", " << y;
    }

    // The pattern's middle is the mean place of its pixels, which a wider sheared image leaves off the image's middle.
    for (const float shear : {0.0f, 0.3f, -0.4f, 1.6f, -3.5f})
    {
        const EImageBW8 image = DrawFinderTemplateAntialiased(21, 21, shear, false);
        EPoint sum;
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetPixel(x, y).Value != 0)
                {
                    sum = sum + EPoint(float(x), float(y));
                    ++count;
                }
        const EPoint offset = PatternMiddleOffset(21, 21, shear);
        EXPECT_THAT(EPoint(float(image.GetWidth()) / 2, 10.5f) + offset,
                    IsAt(sum.X / float(count), sum.Y / float(count), 1e-4))
            << shear;
    }

    // The first module ends at 10 3/7 pixels.
    EXPECT_EQ(DrawFinderTemplateAntialiased(73, 70, 0, false).GetPixel(10, 35).Value, (3 * 8 + 4 * 255) / 7);
}

// The templates of a read are drawn one after another into the same pixels: each must be learnt as if drawn alone,
// whether it is larger or smaller than the one before, and refused exactly where the matcher would refuse it.
TEST(FinderTemplate, EachOfASeriesIsLearntAsIfDrawnAlone)
{
    struct Case
    {
        int width, height;
        float shear;
        bool inverted;
        uint32_t dontCare = 4;
    };
    const Case cases[] = {{21, 21, 0, false},     {40, 12, 7.6f, true},  {12, 40, -3.4f, false},
                          {9, 9, 0.3f, false},    {7, 9, 0, false}, // 63 pixels: too few to learn
                          {7, 9, 1.5f, false}, // learnt, but the 63 of the pattern are too few to search for
                          {7, 9, 1.5f, false, 0}, {300, 20, 2.2f, true}, {120, 3, -150, false},
                          {21, 21, -0.2f, true},  {0, 90, 1, false}};
    AntialiasedTemplates templates;
    const EImageBW8 scene(120, 90);
    for (const Case& c : cases)
    {
        const auto matcher = [&] {
            EMatcher matcher;
            matcher.SetDontCareThreshold(c.dontCare);
            return matcher;
        };
        EMatcher learnt = matcher(), alone = matcher();
        templates.MatchInWindow(learnt, c.width, c.height, c.shear, c.inverted, scene, {0, 0, 120, 90}, 0.65f);
        const bool isLearnt = learnt.GetPatternLearnt() && learnt.GetNumReductions() > 0;
        const EImageBW8 drawn = DrawFinderTemplateAntialiased(c.width, c.height, c.shear, c.inverted);
        bool isLearntAlone = true;
        try
        {
            alone.LearnPattern(&drawn);
        }
        catch (const EException&)
        {
            isLearntAlone = false;
        }
        const auto where = testing::Message() << c.width << " x " << c.height << ", " << c.shear;
        ASSERT_EQ(isLearnt, isLearntAlone && alone.GetNumReductions() > 0) << where;
        if (!isLearnt)
            continue;
        ASSERT_EQ(learnt.GetNumReductions(), alone.GetNumReductions()) << where;
        for (uint32_t level = 0; level < alone.GetNumReductions(); ++level)
            EXPECT_TRUE(SamePixels(*learnt.GetPatternImage(level), *alone.GetPatternImage(level))) << where;
    }
}

namespace
{

/// Crossing and merging as the plain rules put them: every row run against every column run, and every crossing against
/// every pattern listed before it.
std::vector<FinderPattern> CrossAndMergeEveryPair(const std::vector<FinderRun>& rows,
                                                  const std::vector<FinderRun>& columns, float minIsotropy)
{
    const auto tolerance = [](const FinderRun& run) { return std::max(0.05f * run.Length(), 1.5f); };
    std::vector<FinderPattern> crossings;
    for (const FinderRun& row : rows)
        for (const FinderRun& column : columns)
            if (column.inverted == row.inverted &&
                std::min(row.Length(), column.Length()) / std::max(row.Length(), column.Length()) >= minIsotropy &&
                std::abs(float(column.line) - row.Centre()) <= tolerance(row) &&
                std::abs(float(row.line) - column.Centre()) <= tolerance(column))
                crossings.push_back({{(row.Centre() + float(column.line)) / 2, (float(row.line) + column.Centre()) / 2},
                                     row.Length(),
                                     column.Length(),
                                     row,
                                     column});

    std::vector<FinderPattern> patterns;
    for (const FinderPattern& crossing : crossings)
    {
        bool merged = false;
        for (FinderPattern& pattern : patterns)
        {
            const auto ratio = [](float a, float b) { return std::min(a, b) / std::max(a, b); };
            if (ratio(crossing.sizeX, pattern.sizeX) < 0.9f || ratio(crossing.sizeY, pattern.sizeY) < 0.9f ||
                std::abs(crossing.centre.X - pattern.centre.X) > std::max(crossing.sizeX / 14, 1.5f) ||
                std::abs(crossing.centre.Y - pattern.centre.Y) > std::max(crossing.sizeY / 14, 1.5f))
                continue;
            const double weight = pattern.count++;
            for (auto [mean, value] : {std::pair(&pattern.centre.X, crossing.centre.X),
                                       {&pattern.centre.Y, crossing.centre.Y},
                                       {&pattern.sizeX, crossing.sizeX},
                                       {&pattern.sizeY, crossing.sizeY}})
                *mean = float((value + weight * *mean) / pattern.count);
            merged = true;
        }
        if (!merged)
            patterns.push_back(crossing);
    }
    return patterns;
}

bool SameRun(const FinderRun& first, const FinderRun& second)
{
    return first.start == second.start && first.end == second.end && first.line == second.line &&
           first.inverted == second.inverted;
}

} // namespace

// Runs cluster about patterns of many sizes, so that crossings merge, some into two patterns at once, means move from
// one cell of the merger's grid to the next, and long column runs share columns with short ones.
TEST(FinderPattern, CrossingAndMergingFindWhatComparingEveryPairFinds)
{
    std::mt19937 random(37);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int trial = 0; trial < 20; ++trial)
    {
        std::vector<FinderRun> rows, columns;
        for (int cluster = 0; cluster < 40; ++cluster)
        {
            const EPoint centre(uniform(0, 600), uniform(0, 400));
            const float length = std::exp(uniform(std::log(7.f), std::log(400.f)));
            const bool inverted = random() % 4 == 0;
            const int step = 1 + int(random() % 2), lines = 1 + int(random() % 5);
            for (int k = -lines; k <= lines; ++k)
                for (std::vector<FinderRun>* runs : {&rows, &columns})
                {
                    const bool isRow = runs == &rows;
                    const float along = (isRow ? centre.X : centre.Y) + uniform(-0.08f, 0.08f) * length;
                    const float half = length * uniform(0.45f, 0.55f);
                    const int line = (int(isRow ? centre.Y : centre.X) / step + k) * step;
                    runs->push_back({along - half, along + half, line, inverted});
                }
        }
        std::stable_sort(columns.begin(), columns.end(), [](auto& a, auto& b) { return a.line < b.line; });
        std::shuffle(rows.begin(), rows.end(), random);

        const float minIsotropy = trial % 5 == 0 ? 0 : 0.8f;
        const std::vector<FinderPattern> expected = CrossAndMergeEveryPair(rows, columns, minIsotropy);
        const std::vector<FinderPattern> patterns = MergeCrossings(CrossRuns(rows, columns, minIsotropy));
        ASSERT_EQ(patterns.size(), expected.size()) << trial;
        for (std::size_t i = 0; i < patterns.size(); ++i)
        {
            const FinderPattern &found = patterns[i], &truth = expected[i];
            EXPECT_TRUE(found.centre.X == truth.centre.X && found.centre.Y == truth.centre.Y &&
                        found.sizeX == truth.sizeX && found.sizeY == truth.sizeY && found.count == truth.count &&
                        SameRun(found.rowRun, truth.rowRun) && SameRun(found.columnRun, truth.columnRun))
                << trial << ": pattern " << i;
        }
    }
}

// A row is searched for runs only where a column run marks that one may start to cross it. Row runs are thrown about
// the edges of what crosses (the centre tolerances, the isotropy), at the ends of the lines and before them; and half
// of them at the very edge, where the start's pixel ends, so that the least error in a bound leaves a pixel out.
TEST(FinderPattern, ARowRunThatCrossesAColumnRunStartsWhereTheColumnRunMarks)
{
    std::mt19937 random(21);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto tolerance = [](double length) { return std::max(0.05 * length, 1.5); };
    int crossed = 0, turnedAway = 0;
    for (int trial = 0; trial < 40000; ++trial)
    {
        const float minIsotropies[] = {0, 0.5f, 0.8f, 0.8f, 1};
        const float minIsotropy = minIsotropies[trial % std::size(minIsotropies)];
        const int step = 1 + trial % 2, line = step * static_cast<int>(random() % 100),
                  columnLine = int(random() % 200);
        double length = std::exp(uniform(std::log(2.0), std::log(300.0))), columnLength = length, centre = 0;
        if (trial % 4 < 2 || minIsotropy == 0)
        {
            const double spread = minIsotropy > 0 ? -std::log(minIsotropy) + 0.05 : 2;
            columnLength = length * std::exp(uniform(-spread, spread));
            centre = columnLine + uniform(-1.2, 1.2) * tolerance(length);
        }
        else
        {
            // The latest start, of the shortest run at the greatest offset, just after a pixel begins; or the
            // earliest, of the longest run at the least offset, just before one ends.
            const bool isLatest = trial % 4 == 2;
            const double whole = 2 + double(random() % 60), share = uniform(0, 0.01);
            const double short_ = 3 + 2 * whole - 2 * share, shortLong = (whole - share) / 0.45;
            const double long_ = 2 * (whole + share) - 3, longLong = (whole + share) / 0.55;
            length = isLatest ? (short_ < 30 ? short_ : shortLong) : (long_ < 30 ? long_ : longLong);
            columnLength = isLatest ? length / minIsotropy : length * minIsotropy;
            centre = columnLine + (isLatest ? 1 : -1) * tolerance(length) * (1 + uniform(-1e-6, 1e-6));
        }
        const double columnCentre = line + uniform(-1.2, 1.2) * tolerance(columnLength);
        const FinderRun column{float(columnCentre - columnLength / 2), float(columnCentre + columnLength / 2),
                               columnLine, random() % 2 == 0};
        const FinderRun row{float(centre - length / 2), float(centre + length / 2), line,
                            random() % 8 == 0 ? !column.inverted : column.inverted};

        RunStartGrid starts(150, 200, step);
        MarkCrossingStarts(column, minIsotropy, starts);
        const bool crosses = !CrossRuns({&row, 1}, {&column, 1}, minIsotropy).empty();
        const bool mayStart = starts.LineAt(line).MayStartAt(row.start, row.inverted);
        EXPECT_TRUE(mayStart || !crosses) << trial;
        crossed += crosses;
        turnedAway += !mayStart;
    }
    EXPECT_GT(crossed, 8000);
    EXPECT_GT(turnedAway, 8000);

    // Only the runs that start on marked pixels are found.
    ScanLine line;
    for (const float position : {10, 14, 18, 30, 34, 38, 60, 64, 68, 80, 84, 88})
        line.push_back({position, line.size() % 2 == 1});
    RunStartGrid starts(100, 10, 2);
    starts.Mark(3, 4, 59.5, 60.5, false);
    starts.Mark(4, 4, 9.5, 10.5, true);
    std::vector<int> candidates;
    std::vector<FinderRun> runs;
    FindRuns(line, 4, starts, candidates, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].start, 60);
}

// The lookup skips the transitions before the target only where the walk from the start of the line would pass them
// all; lines with equal or nearly equal positions, or out of order, are walked. The share of the line that guides the
// search, right or wrong, changes nothing.
TEST(FinderPatternDetector, LooksUpATransitionAsTheWalkFromTheStartOfTheLineDoes)
{
    std::mt19937 random(12);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (int trial = 0; trial < 300; ++trial)
    {
        ScanLine line;
        float position = uniform(-1, 5);
        for (int i = int(random() % (trial % 10 == 0 ? 400 : 40)); i > 0; --i)
        {
            const int kind = int(random() % 20);
            position += kind == 0                     ? 0
                        : kind == 1                   ? position * 1e-7f
                        : kind == 2 && trial % 3 == 0 ? -1
                                                      : uniform(0.3f, 9);
            line.push_back({position, random() % 3 != 0 ? line.size() % 2 == 1 : random() % 2 == 0});
        }
        const PackedScanLine packed(line);
        for (int probe = 0; probe < 50; ++probe)
        {
            const int kind = int(random() % 25);
            const float target = kind == 0                   ? NAN
                                 : kind == 1                 ? INFINITY
                                 : kind == 2                 ? 1e9f
                                 : kind < 6 && !line.empty() ? line[random() % line.size()].position
                                                             : uniform(-10, position + 10);
            const bool rising = random() % 2 == 0;
            const float tolerance = random() % 10 == 0 ? INFINITY : uniform(0, 6);
            const float shares[] = {target / (position + 10), 0, 1, -3, 1e6f, NAN};
            const float share = shares[random() % std::size(shares)];
            const std::optional<int> walked = FindNearestTransition(line, 0, target, rising, tolerance);
            EXPECT_EQ(packed.FindNearest(target, rising, tolerance, share),
                      walked ? std::optional(line[*walked].position) : std::nullopt)
                << trial << ", " << target << ", " << rising << ", " << tolerance << ", " << share;
        }
    }
}

// The scan finds the edges of its lines without the transition's peak records; it must find the same ones, with the
// same centroids, in noise, on slopes whose runs are long, at the ends of a profile and on the shortest profiles.
TEST(ProfileEdges, AreThePeaksThatATransitionFinds)
{
    std::mt19937 random(5);
    std::vector<std::vector<std::uint32_t>> profiles = {{}, {200}, {0, 255}, {255, 0, 255}, {0, 0, 90, 90, 0}};
    for (const int length : {7, 40, 600})
    {
        std::vector<std::uint32_t>& noise = profiles.emplace_back(length);
        for (std::uint32_t& value : noise)
            value = random() % 256;
        std::vector<std::uint32_t>& slopes = profiles.emplace_back(length);
        for (int i = 0; i < length; ++i)
            slopes[i] = static_cast<std::uint32_t>(std::abs((i * 9) % 510 - 255)); // long runs of either side
    }
    const EdgeThresholds thresholds[] = {{20, 10, 0, false}, {20, 10, 0, true}, {0, 0, 0, false}, {5, 40, 60, false}};

    ProfileEdgeFinder finder;
    for (const EdgeThresholds& threshold : thresholds)
        for (const std::vector<std::uint32_t>& values : profiles)
        {
            ETransition transition;
            transition.SetThreshold(threshold.difference);
            transition.SetMinAmplitude(threshold.amplitude);
            transition.SetMinArea(threshold.area);
            transition.SetKeepFirstAndLastIncompletePeak(threshold.keepsEndPeaks);
            ProfileVector& profile = transition.GetProfile();
            for (const std::uint32_t value : values)
                profile.AddElement(value);
            transition.ComputeDerivative();
            transition.FindPeaks(transition.GetDerivative(), -std::int64_t{threshold.difference}, threshold.difference);

            std::vector<ProfileEdge> edges;
            finder.Find(profile, threshold, edges);
            const EPeakVector& peaks = transition.GetPeaks();
            ASSERT_EQ(edges.size(), peaks.size()) << values.size() << " samples, threshold " << threshold.difference;
            for (std::size_t i = 0; i < edges.size(); ++i)
            {
                EXPECT_EQ(edges[i].centre, peaks[i].center) << i;
                EXPECT_EQ(edges[i].rising, peaks[i].amplitude > 0) << i;
            }
        }
}

// The scan samples its lines itself; it must take the samples that the gauges take, also where a line overhangs the
// image, barely touches it, misses it or lies on its last row or column.
TEST(ProfileEdges, AnAxisProfileIsTheOneThatTheGaugesSample)
{
    constexpr int kWidth = 9, kHeight = 6;
    std::mt19937 random(3);
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    for (std::uint8_t& pixel : pixels)
        pixel = static_cast<std::uint8_t>(random() % 256);
    const PixelView image(pixels.data(), kWidth, kHeight, kWidth);

    std::vector<DeviceSegment> searches;
    for (const int across : {-1, 0, 2, kHeight - 2, kHeight - 1, kHeight, kWidth - 2, kWidth - 1, kWidth})
        for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, kWidth - 1},
                                                                       {0, kWidth},
                                                                       {-3, 4},
                                                                       {-2, kWidth + 3},
                                                                       {kWidth - 2, kWidth + 2},
                                                                       {kWidth - 1, kWidth + 4},
                                                                       {-5, 0},
                                                                       {-5, -1},
                                                                       {3, 3},
                                                                       {6, 1},
                                                                       {kWidth + 1, -2}})
        {
            searches.push_back({from, across, to, across});
            searches.push_back({across, from, across, to});
        }
    EBW32Vector sampled, expected;
    for (const DeviceSegment& search : searches)
    {
        SampleAxisProfile(image, search, sampled);
        expected.Empty();
        SampleProfile(image, search, 1, expected);
        ASSERT_EQ(sampled.size(), expected.size())
            << search.x0 << "," << search.y0 << " " << search.x1 << "," << search.y1;
        for (std::size_t i = 0; i < sampled.size(); ++i)
            EXPECT_EQ(sampled[i].Value, expected[i].Value) << i;
    }
}

TEST(FinderTemplate, JudgesACandidateByTheMiddlesOfItsModules)
{
    // A pattern of 6 px modules with its corner at (12, 12), and the quad that frames it, turned by a few degrees.
    constexpr int kModule = 6, kCorner = 12;
    const auto framed = [](float turn) {
        const EPoint centre(kCorner + 3.5f * kModule - 0.5f, kCorner + 3.5f * kModule - 0.5f);
        Corners corners;
        for (int k = 0; k < 4; ++k)
        {
            const float angle = turn + float(k) * kQuarterTurn + kQuarterTurn / 2;
            corners[size_t(k)] = centre + EPoint(std::cos(angle), std::sin(angle)) * (3.5f * kModule * 1.4142f);
        }
        return corners;
    };
    std::mt19937 random(3);
    const EImageBW8 pattern =
        MakeImage(72, 72, [](int x, int y) { return FinderPixel(x, y, kCorner, kCorner, kModule); });
    const EImageBW8 inverted =
        MakeImage(72, 72, [](int x, int y) { return FinderPixel(x, y, kCorner, kCorner, kModule, 255, 0); });
    const EImageBW8 smudged = MakeImage(72, 72, [](int x, int y) {
        const bool inSmudge = x >= kCorner + kModule && x < kCorner + 2 * kModule && y >= kCorner + 3 * kModule &&
                              y < kCorner + 4 * kModule;
        return inSmudge ? 0 : FinderPixel(x, y, kCorner, kCorner, kModule);
    });
    const EImageBW8 noise = MakeImage(72, 72, [&](int, int) { return int(random() % 256); });
    const EImageBW8 grey = MakeImage(72, 72, [](int, int) { return 128; });

    struct Case
    {
        const char* what;
        const EImageBW8& image;
        bool inverted;
        float turn;
        int least;
        bool mayBe;
    };
    const Case cases[] = {
        {"a pattern", pattern, false, 0.05f, 36, true},
        {"a pattern, asked all 49", pattern, false, 0, 49, true},
        {"a pattern taken as inverted", pattern, true, 0.05f, 0, false},
        {"an inverted pattern", inverted, true, -0.05f, 36, true},
        {"one module of the light ring dark", smudged, false, 0, 48, true},
        {"noise", noise, false, 0, 36, false},
        {"flat grey", grey, false, 0, 0, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(MayBeFinderPattern(framed(test.turn), test.inverted, test.least, test.image), test.mayBe)
            << test.what;

    // The rough rectangle of the Basic mode is asked only that its light ring stand out from its core and from its
    // dark ring: a light core does not.
    const EImageBW8 lightCore = MakeImage(72, 72, [](int x, int y) {
        const bool inCore = x >= kCorner + 2 * kModule && x < kCorner + 5 * kModule && y >= kCorner + 2 * kModule &&
                            y < kCorner + 5 * kModule;
        return inCore ? 255 : FinderPixel(x, y, kCorner, kCorner, kModule);
    });
    EXPECT_TRUE(LightRingStandsOut(framed(0.05f), false, pattern));
    EXPECT_TRUE(LightRingStandsOut(framed(0), true, inverted));
    EXPECT_FALSE(LightRingStandsOut(framed(0), true, pattern));
    EXPECT_FALSE(LightRingStandsOut(framed(0), false, lightCore));
    EXPECT_FALSE(LightRingStandsOut(framed(0), false, grey));

    // A quad that reaches beyond the image leaves the judgement to the template.
    Corners beyond = framed(0);
    for (EPoint& corner : beyond)
        corner = corner - EPoint(40, 0);
    EXPECT_TRUE(MayBeFinderPattern(beyond, false, 36, noise));
}

TEST(FinderTemplate, AWindowHoldsAPatternOnlyWithEnoughPixelsOfItsCoresColour)
{
    // A pattern of 6 px modules with its corner at (12, 12), in a ROI whose origin lies at (8, 4) in its image: the
    // window, in the ROI's coordinates, frames the pattern with a module to spare.
    constexpr int kModule = 6, kCorner = 12, kSide = 7 * kModule;
    constexpr float kArea = kSide * kSide;
    std::mt19937 random(5);
    const auto inRoi = [](const EImageBW8& image) { return EROIBW8(const_cast<EImageBW8*>(&image), 8, 4, 80, 80); };
    const auto image = [](auto pixel) { return MakeImage(96, 96, [&](int x, int y) { return pixel(x - 8, y - 4); }); };
    const EImageBW8 pattern = image([](int x, int y) { return FinderPixel(x, y, kCorner, kCorner, kModule); });
    const EImageBW8 inverted = image([](int x, int y) { return FinderPixel(x, y, kCorner, kCorner, kModule, 255, 0); });
    // Dark modules printed with a photograph in them, two pixels in five of them light.
    const EImageBW8 speckled = image([&](int x, int y) {
        const int level = FinderPixel(x, y, kCorner, kCorner, kModule);
        return level == 0 && random() % 5 < 2 ? 255 : level;
    });
    const EImageBW8 grey = image([](int, int) { return 128; });
    const DeviceRect around{kCorner - kModule, kCorner - kModule, kSide + 2 * kModule, kSide + 2 * kModule};
    // Beside the pattern, over its right-hand dark ring and the paper beyond.
    const DeviceRect beside{kCorner + kSide - kModule, kCorner, kSide, kSide};

    EXPECT_TRUE(WindowMayHoldPattern(around, kArea, false, inRoi(pattern)));
    EXPECT_TRUE(WindowMayHoldPattern(around, kArea, true, inRoi(inverted)));
    EXPECT_TRUE(WindowMayHoldPattern(around, kArea, false, inRoi(speckled)));
    EXPECT_FALSE(WindowMayHoldPattern(beside, kArea, false, inRoi(pattern)));
    EXPECT_FALSE(WindowMayHoldPattern(around, kArea, false, inRoi(grey)));
    EXPECT_FALSE(WindowMayHoldPattern(around, kArea, true, inRoi(grey)));
    EXPECT_FALSE(WindowMayHoldPattern({}, kArea, false, inRoi(pattern)));

    // A ROI may reach beyond its image, where no match finds anything: a window there is not counted, and not read.
    const EROIBW8 reaching(const_cast<EImageBW8*>(&pattern), -50, -50, 200, 200);
    EXPECT_TRUE(
        WindowMayHoldPattern({around.left + 58, around.top + 54, around.width, around.height}, kArea, false, reaching));
    EXPECT_FALSE(WindowMayHoldPattern({0, 0, 80, 80}, kArea, false, reaching));
    EXPECT_FALSE(WindowMayHoldPattern({150, 150, 40, 40}, kArea, false, reaching));
    EXPECT_FALSE(WindowMayHoldPattern({INT32_MAX - 10, 0, 40, 40}, kArea, false, inRoi(pattern)));

    // The level halfway between the darkest and the lightest pixel lies on neither side, whether their sum is even or
    // odd: the darkest, the lightest, 20 pixels at 100 and 78 at 101, each count held to one pixel more or less.
    for (const int lightest : {200, 201})
    {
        EImageBW8 levels = MakeImage(10, 10, [&](int x, int y) {
            const int i = 10 * y + x;
            return i == 0 ? 0 : i == 1 ? lightest : i < 22 ? 100 : 101;
        });
        const EROIBW8 all(&levels, 0, 0, 10, 10);
        for (const auto& [inverted, count] : {std::pair(false, lightest == 201 ? 21 : 1), std::pair(true, 79)})
        {
            const float needed = float(count * 4 * 49);
            EXPECT_TRUE(WindowMayHoldPattern({0, 0, 10, 10}, (needed - 1) / 33, inverted, all)) << lightest;
            EXPECT_FALSE(WindowMayHoldPattern({0, 0, 10, 10}, (needed + 1) / 33, inverted, all)) << lightest;
        }
    }
}
