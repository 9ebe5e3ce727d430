#include "qrcode/internal/SymbolSampler.h"

#include "qrcode/internal/decoder/SymbolFormat.h"
#include "qrcode/internal/locator/FinderOutline.h"
#include "qrcode/internal/locator/PatternQuad.h"
#include "qrcode/internal/locator/SymbolFrame.h"
#include "support/Images.h"
#include "support/Points.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnQRCode;
using namespace Veltrane::Testing;

namespace
{

Corners Square(float left, float top, float side)
{
    return {EPoint(left, top), {left + side, top}, {left + side, top + side}, {left, top + side}};
}

} // namespace

TEST(PlaneGeometry, AnglesCountModuloAQuarterTurn)
{
    EXPECT_NEAR(FoldAngleQuarter(3), -0.1415927, 1e-6);
    EXPECT_NEAR(FoldAngleQuarter(-1), 0.5707964, 1e-6);
    EXPECT_NEAR(AverageAngles(0.70f, 0.75f, 0.26f).value(), 0.725, 1e-6);
    EXPECT_NEAR(AverageAngles(-0.75f, 0.76f, 0.26f).value(), -0.7804, 1e-4);
    EXPECT_FALSE(AverageAngles(0, 0.5f, 0.26f));
}

TEST(PlaneGeometry, FitsAndMeansCopeWithOutliersAndTooFewValues)
{
    EXPECT_EQ(RobustMean(std::vector<float>{1, 2, 3, 100}), 2);
    for (int hundredths = 1; hundredths < 100; ++hundredths)
    {
        const float second = hundredths * 0.01f;
        EXPECT_THAT(RobustMean(std::vector{0.3f, second}),
                    testing::AllOf(testing::Ge(std::min(0.3f, second)), testing::Le(std::max(0.3f, second))));
    }

    const LineFit fit = FitLine(std::vector<EPoint>{{6, 0}, {4, 10}, {4, 20}, {6, 30}}).value();
    EXPECT_THAT(fit.line.GetEnd(), IsAt(5, 30));
    EXPECT_NEAR(fit.sumOfSquares, 4, 1e-4);
    EXPECT_NEAR(fit.meanRelativeDistance, 1 / 30.0, 1e-6);
    EXPECT_FALSE(FitLine(std::vector<EPoint>{{1, 1}}));
    EXPECT_FALSE(FitLine(std::vector<EPoint>{{1, 1}, {1, 1}}));
}

// The outlines and the symbol frame meet lines at the ends that the lines themselves give: a direction worked out once
// for a line and its copies must not move them by a rounding.
TEST(PlaneGeometry, LineEndsAreThoseOfTheLine)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-7000, 7000), turn(-7, 7), length(0, 300);
    for (int k = 0; k < 2000; ++k)
    {
        ELine line;
        line.SetCenter({place(random), place(random)});
        line.SetAngleRadians(k % 10 == 0 ? float(k / 10 % 4) * kQuarterTurn : turn(random));
        line.SetLength(length(random));
        ELine moved = line;
        moved.SetCenter({place(random), place(random)});

        const LineReach reach(line);
        for (const auto& [ends, expected] : {std::pair(EndsOf(line), line), std::pair(reach.At(moved), moved)})
        {
            ASSERT_EQ(ends.org.X, expected.GetOrg().X) << k;
            ASSERT_EQ(ends.org.Y, expected.GetOrg().Y) << k;
            ASSERT_EQ(ends.end.X, expected.GetEnd().X) << k;
            ASSERT_EQ(ends.end.Y, expected.GetEnd().Y) << k;
        }
    }
}

TEST(PatternQuad, IsMeasuredFromItsBaseAndComparedByShape)
{
    Corners corners{EPoint(5, 0), {25, 0}, {20, 10}, {0, 10}};
    const PatternQuad original(corners);
    for (int start = 0; start < 4; ++start)
    {
        std::rotate(corners.begin(), corners.begin() + 1, corners.end());
        PatternQuad quad(corners);
        EXPECT_EQ(std::tuple(quad.SideLength(), quad.SideHeight(), quad.Shear(), quad.ReferenceAngle()),
                  std::tuple(20.f, 10.f, 5.f, 0.f));
        EXPECT_TRUE(IsSimilarQuad(original, quad.Scaled(1.25f)));
        EXPECT_FALSE(IsSimilarQuad(original, quad.Scaled(1.5f)));

        quad.RotateTo(kQuarterTurn, {100, 100});
        EXPECT_THAT(quad.GetCorners(), testing::Contains(IsAt(105, 112.5)));
        EXPECT_FALSE(IsSimilarQuad(original, quad));
    }
}

TEST(PatternQuad, TheQuickLookForASideOrDiagonalMissesNoneThatTheFullOneFinds)
{
    // Sheared quads at every angle, and offsets of every length right about the 6 degrees from each side and diagonal:
    // wherever the full look finds one the quick one must not pass over it, and it must pass over offsets well away.
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> turn(0, 6.2831853f), shear(-0.3f, 0.3f), length(0.5f, 3000),
        near(-0.1075f, 0.1075f);
    int found = 0, passedOver = 0;
    for (int trial = 0; trial < 20000; ++trial)
    {
        const float angle = turn(generator), lean = shear(generator);
        const EPoint sideX(std::cos(angle), std::sin(angle)), up(-sideX.Y, sideX.X);
        const PatternQuad quad(
            {EPoint(0, 0), sideX * 20, sideX * 20 + (up + sideX * lean) * 20, (up + sideX * lean) * 20});
        const CornerVectors unit = UnitVectors(quad.Directions());
        const std::array<EPoint, 4> ways{unit.sideX, unit.sideY, unit.diagonal, unit.antiDiagonal};
        const EPoint way = ways[size_t(trial % 4)];
        const float off = trial % 3 == 0 ? near(generator) : turn(generator);
        const EPoint offset =
            EPoint(way.X * std::cos(off) - way.Y * std::sin(off), way.X * std::sin(off) + way.Y * std::cos(off)) *
            length(generator);
        const bool full = FindParallelSide(unit, UnitVector(offset)) != Alignment::None;
        const bool quick = MayBeParallel(unit, offset);
        EXPECT_TRUE(quick || !full) << trial;
        found += full;
        passedOver += !quick;
    }
    EXPECT_GT(found, 2000);
    EXPECT_GT(passedOver, 5000);
}

// Outlines fitted to noise, as they came: a needle a twentieth of a pixel high sheared by 509, corners that are not
// numbers. Each would have been drawn as a template, or thrown out of a read.
TEST(PatternQuad, AnOutlineThatCannotBeAFinderPatternIsRefused)
{
    const auto quad = [](EPoint a, EPoint b, EPoint c, EPoint d) { return PatternQuad(Corners{a, b, c, d}); };
    struct Case
    {
        const char* name;
        PatternQuad outline;
        bool accepted;
    };
    const Case cases[] = {
        {"a pattern of 3 pixels a module", quad({0, 0}, {21, 0}, {21, 21}, {0, 21}), true},
        {"turned and under perspective", quad({0, 5}, {20, 0}, {30, 18}, {8, 25}), true},
        {"of a pixel a module", quad({0, 0}, {7, 0}, {7, 7}, {0, 7}), true},
        {"below a pixel a module", quad({0, 0}, {6, 0}, {6, 6}, {0, 6}), false},
        {"a needle", quad({0, 0}, {30, 0}, {539, 0.05f}, {509, 0.05f}), false},
        {"sheared beyond its sides", quad({0, 0}, {20, 0}, {70, 20}, {50, 20}), false},
        {"a corner that is not a number", quad({0, 0}, {21, 0}, {21, NAN}, {0, 21}), false},
        {"a corner at infinity", quad({0, 0}, {INFINITY, 0}, {21, 21}, {0, 21}), false},
    };
    for (const auto& [name, outline, accepted] : cases)
        EXPECT_EQ(CanBeFinderPattern(outline), accepted) << name;
}

TEST(SymbolFrame, TheVersionIsTheFirstThatTwoEstimatesAgreeOn)
{
    for (const auto& [modules, version] : {std::pair(16.9f, 0), {17, 1}, {22.9f, 1}, {23, 2}, {500, 40}, {NAN, 0}})
        EXPECT_EQ(VersionFromModuleCount(modules), version) << modules;
    EXPECT_EQ(VoteOnVersion({3, 5, 5, 3}), 3);
    EXPECT_EQ(VoteOnVersion({0, 0, 4, 4}), 4);
    EXPECT_EQ(VoteOnVersion({3, 4, 5, 0}), 0);
}

TEST(ModuleCells, WidenTowardsTheLongerSide)
{
    const ModuleCells cells({{EPoint(315, -50), {0, 0}, {0, 100}, {315, 150}}, {}, 1});
    ASSERT_EQ(cells.Size(), 21);
    EXPECT_NEAR(cells(0, 10)[1].X, 10, 1e-3);
    EXPECT_NEAR(cells(20, 10)[0].X, 315 - 20, 1e-3);
    EXPECT_THAT(cells(20, 20)[2], IsAt(315, 150));
}

TEST(SymbolSampler, ACellGivesItsInnerMeanOrItsNearestPixel)
{
    EImageBW8 image =
        MakeImage(30, 30, [](int x, int y) { return x < 10 || y < 10 ? 255 : (x - 10) * (x - 10) % 100 + y; });
    const EROIBW8 roi(&image, 10, 10, 20, 20);
    SymbolSampler sampler(roi, 0);
    EXPECT_EQ(sampler.MeasureCellLevel(Square(0, 0, 8)), (4 + 9 + 16 + 25 + 36) / 5 + 14);
    EXPECT_EQ(sampler.MeasureCellLevel(Square(-5, -5, 8)), 0.5f + 10.5f);
    EXPECT_EQ(sampler.MeasureCellLevel(Square(2.8f, 4.8f, 0.5f)), 9 + 15);
    EXPECT_EQ(sampler.MeasureCellLevel(Square(-20, 0, 8)), 14);
}

TEST(SymbolSampler, ACellIsAveragedAboutItsMiddle)
{
    // Grey levels that count the rows, or the columns: a cell's level is ten times the row, or the column, in the
    // middle of the pixels it averages. Rows and columns are taken alike, within half a pixel of the cell's middle.
    const EImageBW8 rows = MakeImage(40, 40, [](int, int y) { return 10 * y; });
    const EImageBW8 columns = MakeImage(40, 40, [](int x, int) { return 10 * x; });
    SymbolSampler rowSampler(rows, 0), columnSampler(columns, 0);
    for (const float offset : {0.0f, 0.2f, 0.4f, 0.5f, 0.6f, 0.8f})
    {
        SCOPED_TRACE(offset);
        const float middle = 10 + offset + 4;
        const float byRows = rowSampler.MeasureCellLevel(Square(10, 10 + offset, 8)) / 10;
        const float byColumns = columnSampler.MeasureCellLevel(Square(10 + offset, 10, 8)) / 10;
        EXPECT_EQ(byRows, byColumns);
        EXPECT_NEAR(byRows, middle, 0.5f);
    }
}

TEST(SymbolSampler, DegenerateSymbolsGiveDefinedConfidences)
{
    const EImageBW8 flat(40, 40), noise = RandomImage(40, 40);
    const Corners frames[] = {{EPoint(30, 5), {5, 5}, {5, 30}, {30, 30}},
                              {EPoint(30, 5), {5, 5}, {5, 30}, {-20, -20}},
                              {EPoint(5, 5), {5, 5}, {5, 5}, {5, 5}}};
    for (const EImageBW8* image : {&flat, &noise})
        for (const Corners& corners : frames)
            for (const float threshold : {0.0f, 1.0f})
            {
                const SampledModules modules = SymbolSampler(*image, threshold).SampleGeometry({corners, {}, 1});
                for (int i = 0; i < 21 * 21; ++i)
                    ASSERT_THAT(modules.confidence(i / 21, i % 21), testing::AllOf(testing::Ge(0), testing::Le(1)));
                EXPECT_TRUE(image != &flat || modules.confidence(10, 10) == 0);
            }
}

TEST(SymbolSampler, TurnsAwayOnlyASymbolWhoseFormatCannotBeRead)
{
    // Without a format the decoder reads nothing more; with one, the modules and the format are those of a whole
    // sampling. Above a threshold of 1 the format modules are judged again among their neighbours, and the same holds.
    const ModulePattern intact = EncodeWithQrEncode({{QrMode::Byte, "format"}}, {.version = 2});
    ModulePattern erased = intact;
    for (const auto& [x, y] : FormatModules(intact.Columns()))
        erased.Set(x, y, false);

    for (const ModulePattern* pattern : {&intact, static_cast<const ModulePattern*>(&erased)})
        for (const float threshold : {0.0f, 0.5f, 2.0f})
        {
            const RenderedSymbol rendered = RenderSymbol(*pattern, {.scale = 4, .angle = 10});
            std::array<EPoint, 4> corners;
            std::ranges::transform(rendered.placement.Corners(), corners.begin(), [](const ImagePoint& corner) {
                return EPoint(float(corner.x - 0.5), float(corner.y - 0.5));
            });
            const SymbolGeometry geometry{{corners[1], corners[0], corners[3], corners[2]}, {}, 2};
            SymbolSampler sampler(rendered.image, threshold);
            const SampledModules whole = sampler.SampleGeometry(geometry);
            const std::optional<FormattedModules> formatted = sampler.SampleFormatted(geometry);

            const std::vector<SymbolFormat> formats = ReadFormatInformation(whole.moduleBits);
            const bool isReadable = !formats.empty();
            if (threshold <= 1)
            {
                EXPECT_EQ(isReadable, pattern == &intact) << threshold;
            }
            ASSERT_EQ(formatted.has_value(), isReadable) << threshold;
            if (!formatted)
                continue;
            EXPECT_EQ(formatted->formats, formats);
            for (int x = 0; x < whole.moduleBits.Size(); ++x)
                for (int y = 0; y < whole.moduleBits.Size(); ++y)
                {
                    ASSERT_EQ(formatted->modules.moduleBits(x, y), whole.moduleBits(x, y)) << x << ", " << y;
                    ASSERT_EQ(formatted->modules.confidence(x, y), whole.confidence(x, y)) << x << ", " << y;
                }
        }
}
