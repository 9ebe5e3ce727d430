// A finder's settings of no meaning are refused by name, and a range wider than a turn costs no more than a turn.

#include "FinderFixtures.h"
#include "support/Refusals.h"

#include <chrono>
#include <climits>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

TEST(Misuse, AFinderRefusesModesAndRangesThatNameNothingAndBlamesNoMemory)
{
    const EImageBW8 pattern = FigurePattern(), scene = RenderFigures(200, 170, {{90.3, 70.6}});
    EPatternFinder finder;
    finder.Learn(&pattern);
    const std::vector<EFoundPattern> before = finder.Find(&scene);

    // Each setting is tried on the finder, then put back.
    const auto finding = [&](auto set, auto reset) {
        return [&finder, &scene, set, reset] {
            set(finder);
            try
            {
                finder.Find(&scene);
            }
            catch (...)
            {
                reset(finder);
                throw;
            }
        };
    };
    const auto learning = [&](auto set, auto reset) {
        return [&finder, &pattern, set, reset] {
            EPatternFinder other;
            set(other);
            other.Learn(&pattern);
            reset(finder);
        };
    };
    std::vector<Refusal> refusals;
    for (const int mode : {-1, 9, INT_MAX})
    {
        const std::string name = std::to_string(mode);
        refusals.push_back(
            {"reduction mode " + name,
             learning([mode](EPatternFinder& f) { f.SetReductionMode(ReductionMode(mode)); }, [](EPatternFinder&) {}),
             EError_ParametersOutOfRange, "reduction mode " + name});
        refusals.push_back({"thin-structure mode " + name + " at learning",
                            learning(
                                [mode](EPatternFinder& f) {
                                    f.SetPatternType(PatternType_ThinStructure);
                                    f.SetThinStructureMode(ThinStructureMode(mode));
                                },
                                [](EPatternFinder&) {}),
                            EError_ParametersOutOfRange, "thin-structure mode " + name});
        refusals.push_back({"thin-structure mode " + name + " at finding",
                            finding([mode](EPatternFinder& f) { f.SetThinStructureMode(ThinStructureMode(mode)); },
                                    [](EPatternFinder& f) { f.SetThinStructureMode(ThinStructureMode_Auto); }),
                            EError_ParametersOutOfRange, "thin-structure mode " + name});
        // INT_MAX is LocalSearchMode_Custom.
        const int local = mode == INT_MAX ? INT_MIN : mode;
        refusals.push_back({"local search mode " + std::to_string(local),
                            finding([local](EPatternFinder& f) { f.SetLocalSearchMode(LocalSearchMode(local)); },
                                    [](EPatternFinder& f) { f.SetLocalSearchMode(LocalSearchMode_Basic); }),
                            EError_ParametersOutOfRange, "local search mode " + std::to_string(local)});
        refusals.push_back(
            {"pattern type " + name,
             learning([mode](EPatternFinder& f) { f.SetPatternType(PatternType(mode)); }, [](EPatternFinder&) {}),
             EError_ParametersOutOfRange, "pattern type " + name});
    }
    for (const float strength : {NAN, INFINITY})
        refusals.push_back({"reduction strength " + std::to_string(strength),
                            finding([strength](EPatternFinder& f) { f.SetReductionStrength(strength); },
                                    [](EPatternFinder& f) { f.SetReductionStrength(0.75f); }),
                            EError_ParametersOutOfRange, "reduction strength"});
    for (const float tolerance : {1e6f, 1e30f, -1e30f, 3e38f})
        refusals.push_back({"scale tolerance " + std::to_string(tolerance),
                            finding([tolerance](EPatternFinder& f) { f.SetScaleTolerance(tolerance); },
                                    [](EPatternFinder& f) { f.SetScaleTolerance(0); }),
                            EError_TooManyFindPoses, "Narrow the angle or scale tolerance"});
    ExpectRefusals(refusals);

    // None of them changed what is found.
    const std::vector<EFoundPattern> after = finder.Find(&scene);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].Center.X, before[0].Center.X);
    EXPECT_EQ(after[0].Score, before[0].Score);
}

TEST(Misuse, AnAngleToleranceOfManyTurnsSearchesOneTurn)
{
    const EImageBW8 pattern = FigurePattern(), scene = RenderFigures(200, 170, {{90.3, 70.6, 63}});
    EPatternFinder finder;
    finder.Learn(&pattern);
    finder.SetAngleTolerance(180);
    const std::vector<EFoundPattern> turn = finder.Find(&scene);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_NEAR(turn[0].Angle, 63, 0.5);

    for (const float tolerance : {-540.0f, 36'000.0f, 1e6f, 2e6f, 1e30f, -3e38f})
    {
        finder.SetAngleTolerance(tolerance);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<EFoundPattern> found = finder.Find(&scene);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << tolerance;
        ASSERT_EQ(found.size(), 1u) << tolerance;
        EXPECT_NEAR(found[0].Angle, turn[0].Angle, 1e-3) << tolerance;
        EXPECT_NEAR(found[0].Score, turn[0].Score, 1e-4) << tolerance;
        EXPECT_FLOAT_EQ(finder.GetAngleTolerance(), tolerance) << "the setting is kept";
    }
}

} // namespace
} // namespace Veltrane::Testing
