// Settings that the setters store as they are, but that would keep a measurement or a drawing going for minutes or
// take gigabytes: the gauges refuse them before they start.

#include "Scenes.h"
#include "core/Zarn.h"

#include <chrono>
#include <functional>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

struct Runaway
{
    const char* what;
    std::function<std::unique_ptr<EShape>()> make;
    EError error;
};

template <class Gauge, class Settings>
std::function<std::unique_ptr<EShape>()> Make(Settings set)
{
    return [set] {
        auto gauge = std::make_unique<Gauge>();
        set(*gauge);
        return std::unique_ptr<EShape>(std::move(gauge));
    };
}

TransitionGauge& TransitionsOf(EShape& shape)
{
    return dynamic_cast<TransitionGauge&>(shape);
}

const Runaway kRunaways[] = {
    {"a line sampled every 10^-5 pixel", Make<ELineGauge>([](auto& line) { line.SetSamplingStep(1e-5f); }),
     EError_TooManyGaugeSamples},
    {"a circle of radius 10^8", Make<ECircleGauge>([](auto& circle) { circle.SetDiameter(2e8f); }),
     EError_TooManyGaugeSamples},
    {"a rectangle 10^7 wide", Make<ERectangleGauge>([](auto& rectangle) { rectangle.SetSize(1e7f, 50); }),
     EError_TooManyGaugeSamples},
    // What a user had typed into a wedge's window, in turns: the arcs wound 999 times round, 6.4 million paths.
    {"a wedge of -999 turns", Make<EWedgeGauge>([](auto& wedge) {
         wedge.SetTolerance(0.5f);
         wedge.SetDiameter(255);
         const AngleUnitPelk turns(EAngleUnit_Revolutions);
         wedge.SetAmplitude(-999);
         wedge.SetSamplingStep(0.25f);
     }),
     EError_TooManyGaugeSamples},
    {"a line whose searches reach 10^6 to either side", Make<ELineGauge>([](auto& line) { line.SetTolerance(1e6f); }),
     EError_GaugeSearchTooLong},
    {"a point whose search reaches 10^6 to either side",
     Make<EPointGauge>([](auto& point) { point.SetTolerance(1e6f); }), EError_GaugeSearchTooLong},
    {"400,000 searches 12,000 pixels long", Make<ELineGauge>([](auto& line) {
         line.SetLength(40000);
         line.SetSamplingStep(0.1f);
         line.SetTolerance(6000);
     }),
     EError_GaugeSearchTooLong},
    {"a circle's bands 10^8 thick", Make<ECircleGauge>([](auto& circle) { circle.SetThickness(100'000'000); }),
     EError_GaugeSearchTooLong},
};

TEST(GaugeWorkload, SettingsThatWouldRunAwayAreRefusedAtOnce)
{
    const EImageBW8 image(64, 64);
    for (const Runaway& runaway : kRunaways)
    {
        SCOPED_TRACE(runaway.what);
        const std::unique_ptr<EShape> gauge = runaway.make();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_ERROR(TransitionsOf(*gauge).CheckWorkload(), runaway.error);
        EXPECT_ERROR(gauge->Process(&image), runaway.error);
        EXPECT_FALSE(gauge->IsMeasured());
        if (runaway.error == EError_TooManyGaugeSamples)
        {
            EXPECT_ERROR(Drawn(*gauge, EDrawingMode_Paths), EError_TooManyGaugeSamples);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST(GaugeWorkload, AGaugeJustWithinTheBoundsIsAccepted)
{
    ELineGauge line;
    line.SetLength(100);
    line.SetSamplingStep(100.0f / FittingGauge::kMaxSamples);
    line.SetTolerance(ETransition::kMaxSearchLength / 2.0f - 1);
    line.SetThickness(4);
    EXPECT_EQ(line.GetNumSamples(), FittingGauge::kMaxSamples);
    EXPECT_ERROR(line.CheckWorkload(), EError_GaugeSearchTooLong); // a million searches, each of a million pixels

    line.SetTolerance(30);
    EXPECT_ERROR(line.CheckWorkload(), EError_Ok);
    // A drawing shows fewer paths than a measurement takes samples.
    EXPECT_ERROR(Drawn(line, EDrawingMode_Paths), EError_TooManyGaugeSamples);
    line.SetSamplingStep(100.0f / FittingGauge::kMaxDrawnPaths);
    line.SetThickness(1);
    EXPECT_EQ(Drawn(line, EDrawingMode_Paths).lines.size(), size_t{FittingGauge::kMaxDrawnPaths});

    EPointGauge point;
    point.SetTolerance(ETransition::kMaxSearchLength / 2.0f - 1);
    const EImageBW8 image(64, 64);
    EXPECT_ERROR(point.Measure(&image), EError_Ok);
}

} // namespace
} // namespace Veltrane::Testing
