// A gauge refuses settings that mean nothing, from a call or from its file, and draws in no mode that it lacks.

#include "Scenes.h"
#include "support/Refusals.h"
#include "support/TemporaryFolder.h"

#include <cstring>
#include <limits>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(Misuse, GaugesRefuseFloatSettingsThatMeanNothing)
{
    EPointGauge point;
    ELineGauge line;
    ECircleGauge circle;
    ERectangleGauge rectangle;
    EWedgeGauge wedge;
    const std::vector<std::pair<std::string, TransitionGauge*>> gauges = {
        {"point", &point}, {"line", &line}, {"circle", &circle}, {"rectangle", &rectangle}, {"wedge", &wedge}};
    const std::vector<std::pair<std::string, FittingGauge*>> fitting = {
        {"line", &line}, {"circle", &circle}, {"rectangle", &rectangle}, {"wedge", &wedge}};

    std::vector<Refusal> refusals;
    for (const auto& [name, gauge] : gauges)
    {
        TransitionGauge* const g = gauge;
        for (const float nonsense : {kNaN, kInfinity, -kInfinity})
        {
            const std::string value = std::to_string(nonsense);
            refusals.push_back({name + " SetTolerances(1, " + value + ")",
                                [g, nonsense] { g->SetTolerances(1, nonsense); }, EError_Parameter2OutOfRange});
        }
        // NaN and negative tolerances were refused already; an endless one reaches no image.
        refusals.push_back(
            {name + " SetTolerance(inf)", [g] { g->SetTolerance(kInfinity); }, EError_Parameter1OutOfRange});
        for (const int mode : {-1, 8, 99})
            refusals.push_back({name + " Draw in mode " + std::to_string(mode),
                                [g, mode] {
                                    RecordingAdapter adapter;
                                    dynamic_cast<EShape&>(*g).Draw(&adapter, EDrawingMode(mode));
                                },
                                EError_Parameter2OutOfRange});
    }
    for (const auto& [name, gauge] : fitting)
    {
        FittingGauge* const g = gauge;
        refusals.push_back({name + " SetFilteringThreshold(NaN)", [g] { g->SetFilteringThreshold(kNaN); },
                            EError_Parameter1OutOfRange});
    }
    refusals.push_back({"circle SetInnerFilteringThreshold(NaN)", [&] { circle.SetInnerFilteringThreshold(kNaN); },
                        EError_Parameter1OutOfRange});
    refusals.push_back({"point shape Draw in mode 99",
                        [] {
                            EPointShape shape;
                            RecordingAdapter adapter;
                            shape.Draw(&adapter, EDrawingMode(99));
                        },
                        EError_Parameter2OutOfRange});
    ExpectRefusals(refusals);

    for (const auto& [name, gauge] : fitting)
        EXPECT_EQ(gauge->GetFilteringThreshold(), 3) << name;
    EXPECT_EQ(circle.GetInnerFilteringThreshold(), std::numeric_limits<float>::max());
    EXPECT_EQ(line.GetTolerance(), 10);

    // What a setting means at its limits is still taken.
    line.SetFilteringThreshold(kInfinity);
    line.SetFilteringThreshold(-1);
    circle.SetInnerFilteringThreshold(0);
    point.SetTolerance(0);
    for (const int mode : {EDrawingMode_Nominal, EDrawingMode_FilteredPoints})
    {
        RecordingAdapter adapter;
        line.Draw(&adapter, EDrawingMode(mode));
    }
}

TEST(Misuse, AGaugeFileWithAFilteringThresholdThatIsNoNumberIsRefused)
{
    const TemporaryFolder folder;
    ELineGauge saved;
    saved.SetFilteringThreshold(2.75f);
    saved.Save(folder.File("good.gge"));
    std::string bytes = ReadFile(folder.File("good.gge"));
    const float threshold = 2.75f, nan = kNaN;
    const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&threshold), sizeof threshold));
    ASSERT_NE(at, std::string::npos);
    std::memcpy(bytes.data() + at, &nan, sizeof nan);
    WriteFile(folder.File("bad.gge"), bytes);

    ELineGauge loaded;
    ExpectRefusals({{"Load of a NaN threshold", [&] { loaded.Load(folder.File("bad.gge")); }, EError_BadFileFormat,
                     "filtering threshold"}});
    EXPECT_EQ(loaded.GetFilteringThreshold(), 3);
    loaded.Load(folder.File("good.gge"));
    EXPECT_EQ(loaded.GetFilteringThreshold(), 2.75f);
}

} // namespace
} // namespace Veltrane::Testing
