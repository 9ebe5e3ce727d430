#include "../../tests/support/MatchScene.h"
#include "Benchmark.h"
#include "matching/EMatcher.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Benchmarks;
using namespace Veltrane::Testing;

namespace
{

/// The peer searches translations only, whatever our range of angles is.
void CompareMatching(Bench& bench, float maxAngle, double degrees)
{
    constexpr int kPatch = 200, kLeft = 1201, kTop = 703;
    const EImageBW8 pattern = RenderFigures(128, 128, {{64, 64, 0, 2}}, 0);
    const EImageBW8 patch = RenderFigures(kPatch, kPatch, {{100, 100, degrees, 2}}), scene = bench.grey;
    AsMat(patch).copyTo(AsMat(scene)(cv::Rect(kLeft, kTop, kPatch, kPatch)));

    EMatcher matcher;
    matcher.SetMinAngle(-maxAngle);
    matcher.SetMaxAngle(maxAngle);
    matcher.LearnPattern(&pattern);

    cv::Mat scores;
    bench.Compare([&] { matcher.Match(&scene); },
                  [&] { cv::matchTemplate(AsMat(scene), AsMat(pattern), scores, cv::TM_CCOEFF_NORMED); },
                  [&] {
                      const EMatchPosition found = matcher.GetPosition(0);
                      return std::hypot(found.CenterX - (kLeft + 100), found.CenterY - (kTop + 100)) < 0.5 &&
                             std::abs(found.Angle - degrees) < 1;
                  });
}

const Cases cases = {
    {"matching/translation", [](Bench& bench) { CompareMatching(bench, 0, 0); }},
    {"matching/full_turn", [](Bench& bench) { CompareMatching(bench, 180, 125); }},
};

} // namespace
