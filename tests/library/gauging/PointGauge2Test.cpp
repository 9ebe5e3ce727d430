#include "library/gauging/Scenes.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class SecondPointGauge : public testing::Test
{
protected:
    SecondPointGauge()
    {
        gauge.Attach(&world);
        gauge.SetSegment(ELine({70, 50}, {150, 50}));
        follower.Attach(&gauge);
    }

    void Pick(PickingMode mode, uint32_t index = 0)
    {
        gauge.SetSettings({.m_ePickingMode = mode, .m_un32PickingIndex = index});
    }

    EImageBW8 image = MakeImage(200, 100, [](int x, int) { return x < 100 ? 50 : x < 130 ? 200 : 120; });
    EWorldShape world;
    PointGauge2 gauge{110, 50};
    EPointShape follower;
};

TEST_F(SecondPointGauge, FindsRanksAndPicksTheTransitions)
{
    EXPECT_ERROR(gauge.GetMeasuredPoint(), EError_NoValidTransitionPoint);
    EROIBW8 offset;
    offset.Attach(&image, 120, 70, 60, 20);
    world.Process(&offset);

    ASSERT_EQ(gauge.GetTransitions().size(), 2u);
    const Transition2Candidate &first = gauge.GetTransitions()[0], &second = gauge.GetTransitions()[1];
    EXPECT_EQ(std::tuple(first.polarity, first.amplitude, first.maxSlope), std::tuple(1, 150, 75));
    EXPECT_EQ(std::tuple(second.polarity, second.amplitude, second.maxSlope), std::tuple(-1, 80, 40));
    EXPECT_NEAR(first.score, 0.996, 0.0005);
    EXPECT_NEAR(second.score, 0.778, 0.0005);
    EXPECT_THAT(follower.LocalToSensor({}), IsAt(110, 50));

    const std::tuple<PickingMode, uint32_t, double> picks[] = {
        {PickingMode::FromStart, 1, 129.5}, {PickingMode::FromEnd, 1, 99.5},    {PickingMode::FromEnd, 0, 129.5},
        {PickingMode::Closest, 0, 99.5},    {PickingMode::BestScore, 1, 129.5}, {PickingMode::BestScore, 0, 99.5}};
    for (const auto& [mode, index, x] : picks)
    {
        Pick(mode, index);
        EXPECT_THAT(gauge.GetMeasuredPoint(), IsAt(x, 50));
        EXPECT_THAT(follower.LocalToSensor({}), IsAt(x, 50));
    }

    gauge.SetSettings({.m_ePolaritySelection = PolaritySelection::Falling, .m_ePickingMode = PickingMode::Closest});
    gauge.Measure(&image);
    EXPECT_EQ(gauge.GetTransitions().size(), 1u);
    EXPECT_THAT(follower.LocalToSensor({}), IsAt(129.5, 50));
}

TEST_F(SecondPointGauge, MeasuresObliquelyInTheUnitsOfTheWorld)
{
    image = Render(200, 100, Disc(60.3, 30.6, 40));
    gauge.SetSegment(ELine(EPoint(60.3f, 30.6f).Towards(0.6, 25), EPoint(60.3f, 30.6f).Towards(0.6, 65)));
    gauge.SetSettings({.m_un32Thickness = 3});
    gauge.Scale(0.1f);
    world.SetCalibrationModes(ECalibrationMode_Scaled);
    world.SetResolution(10, 10);
    gauge.Measure(&image);

    const EPoint rim = EPoint(6.03f, 3.06f).Towards(0.6, 4);
    EXPECT_THAT(gauge.GetMeasuredFrame(), IsAt(rim.X, rim.Y, 0.01));
    EXPECT_NEAR(gauge.GetMeasuredFrame().GetAngleRadians(), 0.6, 1e-4);
}

TEST_F(SecondPointGauge, WithoutAPickItOffersItsSegmentAndDrawsNoCross)
{
    Pick(PickingMode::BestScore);
    gauge.Measure(&image);
    PointGauge2 constructed(gauge), assigned;
    assigned.Measure(&image);
    assigned = gauge;
    const std::unique_ptr<EShape> cloned(gauge.Clone()), copied = gauge.Copy(false);
    for (EShape* copy : std::initializer_list<EShape*>{&constructed, &assigned, cloned.get(), copied.get()})
    {
        EXPECT_EQ(copy->GetNumDaughters(), copy == &assigned || copy == cloned.get());
        EXPECT_EQ(dynamic_cast<PointGauge2&>(*copy).GetSettings(), gauge.GetSettings());
        EXPECT_FALSE(copy->IsMeasured());
        EXPECT_THAT(copy->GetFrame(), IsAt(110, 50));
        EXPECT_THAT(Drawn(*copy, EDrawingMode_Actual).calls, IsEmpty());
    }

    const PointGauge2& same = gauge;
    gauge = same;
    EXPECT_THAT(follower.LocalToSensor({}), IsAt(99.5, 50));

    Pick(PickingMode::FromEnd, 2);
    EXPECT_ERROR(gauge.GetMeasuredPoint(), EError_Parameter1OutOfRange);
    EXPECT_THAT(follower.LocalToSensor({}), IsAt(110, 50));
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls, IsEmpty());
    Pick(PickingMode{5});
    EXPECT_ERROR(gauge.GetMeasuredPoint(), EError_InvalidMode);

    gauge.Reset(20, 0);
    EXPECT_FALSE(gauge.HasValidPoint());
}

TEST_F(SecondPointGauge, DrawsItsBandAndItsResults)
{
    AllowAllDrags(gauge);
    gauge.SetSettings({.m_ePolaritySelection = PolaritySelection::Rising});
    const RecordingAdapter nominal = Drawn(gauge, EDrawingMode_Nominal);
    EXPECT_THAT(nominal.Calls("Line"), UnorderedElementsAre("Line 70 55 150 55", "Line 70 45 150 45",
                                                            "Line 70 55 70 45", "Line 150 55 150 45"));
    EXPECT_THAT(nominal.Calls("Fill"),
                ElementsAre("FillPolygon 92 23 128 23 128 35 92 35 #ffffff",
                            "FillPolygon 92 23 110 23 110 35 92 35 #000000", "FillPolygon 116 29 104 35 104 23 #7f7f7f",
                            "FillEllipse 67 47 6 6 #000000", "FillEllipse 147 47 6 6 #000000",
                            "FillRectangle 106 46 8 8 #ffffff"));
    gauge.SetSettings({.m_un32Thickness = 1});
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Nominal).Calls("Line"), ElementsAre("Line 70 50 150 50"));

    gauge.SetName("edge");
    gauge.SetLabeled(true);
    gauge.Measure(&image);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls,
                ElementsAre("Line 97 47 104 54", "Line 97 53 104 46", "Line 127 47 134 54", "Line 127 53 134 46",
                            "Text 110 50 edge\n(110.0, 50.0) mm"));
    Pick(PickingMode::FromEnd);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls,
                ElementsAre("Line 127 47 134 54", "Line 127 53 134 46", "Text 130 50 edge\n(129.5, 50.0) mm"));
}

TEST_F(SecondPointGauge, ADragMovesTheSegmentAndThePoint)
{
    EXPECT_EQ(Grab(gauge, 110, 50), EDragHandle_None);
    AllowAllDrags(gauge);
    EXPECT_EQ(Drag(gauge, {113, 47}, {100, 60}), EDragHandle_Center);
    EXPECT_THAT(gauge.GetCenter(), IsAt(100, 60));
    EXPECT_EQ(Drag(gauge, {140, 60}, {100, 70}), EDragHandle_End);
    EXPECT_THAT(follower.LocalToSensor({10, 0}), IsAt(100, 70));

    gauge.SetCenterXY(5, 5);
    EXPECT_THAT(gauge.GetSegment().GetOrg(), IsAt(100, 50));
}

TEST_F(SecondPointGauge, IsReadBackFromAModelWithEverySetting)
{
    const Transition2Settings settings{
        7, PolaritySelection::Falling, false, 4, true, 3, false, 21, true, 9, 0.25f, 1.5f, true, 6, -2, 3, 4, 5,
        2, PickingMode::Closest,       0};
    gauge.SetSettings(settings);
    EWedgeGauge wedge;
    wedge.Attach(&world);
    world.SetLibraryCreated(true, true);
    const std::string bytes = ModelBytes(world);
    world.SetLibraryCreated(false, true);

    EWorldShape loaded;
    loaded.SetLibraryCreated(true);
    ReadModel(loaded, bytes);
    EXPECT_EQ(ModelBytes(loaded), bytes);
    auto& copy = dynamic_cast<PointGauge2&>(*loaded.GetDaughter(0));
    EXPECT_EQ(copy.GetSettings(), settings);
    loaded.Process(&image);
    EXPECT_THAT(copy.GetDaughter(0)->LocalToSensor({}), IsAt(129.5, 50));

    std::string newer = ModelBytes(copy);
    EXPECT_FALSE(copy.IsMeasured());
    newer[kGaugeVersionOffset] = 17;
    EXPECT_ERROR(ReadModel(copy, newer), EError_UnsupportedShapeVersion);
    EMemorySerializer newerFinder("\3");
    EXPECT_ERROR(Transition2().Serialize(newerFinder, kModelVersion), EError_UnsupportedShapeVersion);
}

} // namespace
} // namespace Veltrane::Testing
