#include "../../tests/support/MatchScene.h"
#include "Benchmark.h"
#include "finding/EPatternFinder.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Benchmarks;
using namespace Veltrane::Testing;

namespace
{

/// The peer searches translations only, whatever our range of angles is.
void CompareFinding(Bench& bench, float angleTolerance, double degrees)
{
    constexpr int kPatch = 200, kLeft = 1201, kTop = 703;
    const EImageBW8 pattern = RenderFigures(128, 128, {{64, 64, 0, 2}}, 0);
    const EImageBW8 patch = RenderFigures(kPatch, kPatch, {{100, 100, degrees, 2}}), scene = bench.grey;
    AsMat(patch).copyTo(AsMat(scene)(cv::Rect(kLeft, kTop, kPatch, kPatch)));

    EPatternFinder finder;
    finder.SetAngleTolerance(angleTolerance);
    finder.Learn(&pattern);

    std::vector<EFoundPattern> found;
    cv::Mat scores;
    bench.Compare([&] { found = finder.Find(&scene); },
                  [&] { cv::matchTemplate(AsMat(scene), AsMat(pattern), scores, cv::TM_CCOEFF_NORMED); },
                  [&] {
                      return found.size() == 1 && found[0].Center.Distance(EPoint(kLeft + 100, kTop + 100)) < 0.5 &&
                             std::abs(found[0].Angle - degrees) < 1;
                  });
}

const Cases cases = {
    {"finding/translation", [](Bench& bench) { CompareFinding(bench, 0, 0); }},
    {"finding/full_turn", [](Bench& bench) { CompareFinding(bench, 180, 125); }},
};

} // namespace
