#include "Scenes.h"
#include "core/Zarn.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;

constexpr double kCenterX = 200.3, kCenterY = 150.6;

Part Ring(double innerRadius, double outerRadius, double fromDegrees = 0, double toDegrees = 360)
{
    return [=](double x, double y) {
        const double radius = std::hypot(x - kCenterX, y - kCenterY);
        const double degrees = std::fmod(std::atan2(y - kCenterY, x - kCenterX) / Radians(1) - fromDegrees + 720, 360);
        return radius > innerRadius && radius < outerRadius && degrees < toDegrees - fromDegrees;
    };
}

EImageBW8 RenderRing(const Part& part)
{
    return Render(320, 270, part, 40);
}

/// A little off the ring between the radii 60 and 100.
EWedge Nominal(float angle = 0, float amplitude = 360)
{
    return {EPoint(202, 149), 124, 36, angle, amplitude};
}

std::pair<float, float> Radii(const EWedgeGauge& gauge)
{
    return {gauge.GetWedge().GetRadius(), gauge.GetWedge().GetCoRadius()};
}

auto AreNear(float radius, float coRadius, float tolerance = 1e-3)
{
    return testing::Pair(testing::FloatNear(radius, tolerance), testing::FloatNear(coRadius, tolerance));
}

void ExpectRing(const EWedge& wedge, double centerTolerance, double radiusTolerance)
{
    EXPECT_THAT(wedge, IsAt(kCenterX, kCenterY, centerTolerance));
    EXPECT_THAT(std::pair(wedge.GetRadius(), wedge.GetCoRadius()), AreNear(100, 60, radiusTolerance));
}

TEST(WedgeGauge, FindsARingSearchingOutOfIt)
{
    const EImageBW8 image = RenderRing(Ring(60, 100));
    EWedgeGauge gauge;
    gauge.SetWedge(Nominal());
    gauge.Measure(&image);
    EXPECT_EQ(gauge.GetNumValidSamples(), 202);
    EXPECT_LT(gauge.GetAverageDistance(), 0.2);
    EXPECT_TRUE(gauge.GetMeasuredWedge().IsFullTurn());
    ExpectRing(gauge.GetMeasuredWedge(), 0.05, 0.1);

    gauge.SetTransitionType(ETransitionType_Bw);
    gauge.Measure(&image);
    EXPECT_EQ(gauge.GetNumValidSamples(), 0);
    EXPECT_THAT(gauge.GetMeasuredWedge(), IsAt(202, 149));
}

TEST(WedgeGauge, FindsTheSidesOfASector)
{
    const struct
    {
        double from, to;
        float angle, amplitude;
        double expectedAngle, expectedAmplitude;
    } cases[] = {{20, 140, 22, 116, 20, 120}, {20, 140, 138, -116, 140, -120}, {110, 230, 112, 116, 110, 120}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.angle);
        const EImageBW8 image = RenderRing(Ring(60, 100, row.from, row.to));
        EWedgeGauge gauge;
        gauge.SetWedge(Nominal(row.angle, row.amplitude));
        gauge.Measure(&image);
        EXPECT_EQ(gauge.GetNumSamples(), 74);
        ExpectRing(gauge.GetMeasuredWedge(), 0.1, 0.1);
        // A side takes its angle from its points, each within the coarseness of the transition, along 40 pixels.
        EXPECT_NEAR(gauge.GetMeasuredWedge().GetAngle(), row.expectedAngle, 0.2);
        EXPECT_NEAR(gauge.GetMeasuredWedge().GetAmplitude(), row.expectedAmplitude, 0.2);
        EXPECT_LT(gauge.GetAverageDistance(), 0.3);
    }
}

TEST(WedgeGauge, WhatInactiveEdgesWouldTellStaysNominal)
{
    const EImageBW8 image = RenderRing(Ring(60, 100, 20, 140));
    const struct
    {
        uint32_t edges;
        double angle, radius;
    } cases[] = {{EDragHandle_Edge_r, 22, 100},
                 {EDragHandle_Edge_r | EDragHandle_Edge_a, 20, 100},
                 {EDragHandle_Edge_R | EDragHandle_Edge_A, 24, 96}};
    for (const auto& [edges, angle, radius] : cases)
    {
        EWedgeGauge gauge;
        gauge.SetWedge(Nominal(22, 116));
        gauge.SetActiveEdges(edges);
        gauge.Measure(&image);
        const EWedge wedge = gauge.GetMeasuredWedge();
        EXPECT_NEAR(wedge.GetAngle(), angle, 1);
        EXPECT_NEAR(wedge.GetRadius(), radius, 0.6);
        EXPECT_NEAR(wedge.GetAmplitude(), 116, 1e-3);
        EXPECT_NEAR(wedge.GetBreadth(), -36, 1e-3);
    }
}

TEST(WedgeGauge, FilteringDropsABumpAndTheDrawingMarksIt)
{
    const EImageBW8 image = RenderRing(Either(Ring(60, 100), Ring(90, 106, 40, 60)));
    EWedgeGauge gauge;
    gauge.SetWedge(Nominal());
    gauge.SetTolerance(12);
    gauge.Measure(&image);
    EXPECT_THAT(gauge.GetMeasuredWedge(), testing::Not(IsAt(kCenterX, kCenterY, 0.3)));

    gauge.SetFilteringPasses(2);
    gauge.Measure(&image);
    ExpectRing(gauge.GetMeasuredWedge(), 0.05, 0.1);
    const std::vector<DeviceSegment> arms = Drawn(gauge, EDrawingMode_FilteredPoints).lines;
    EXPECT_GE(
        std::ranges::count_if(
            arms, [](DeviceSegment arm) { return arm.x0 == arm.x1 && Ring(105, 107, 39, 61)(arm.x0, arm.y0 + 4); }),
        6);
    EXPECT_EQ(Drawn(gauge, EDrawingMode_Points).lines.size() + arms.size(), 2 * 202u);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Point).calls, IsEmpty());
}

TEST(WedgeGauge, SamplesAreNumberedFromEdgeToEdge)
{
    const EImageBW8 image = RenderRing(Ring(37, 63, -5, 95));
    EWedgeGauge gauge;
    gauge.SetWedge(EWedge({200.5, 150.5}, 80, 20, 0, 90));
    gauge.Measure(&image);
    EXPECT_THAT((std::array{gauge.GetNumSamples_a(), gauge.GetNumSamples_r(), gauge.GetNumSamples_A(),
                            gauge.GetNumSamples_R()}),
                ElementsAre(2, 19, 2, 13));

    EPoint point;
    EPeak peak;
    // Each search runs between the pixels nearest to its ends: the row 151, not the ray at 150.5.
    EXPECT_TRUE(gauge.GetSamplePoint(point, 2));
    EXPECT_THAT(point, IsAt(263.3, 151, 0.2));
    EXPECT_TRUE(gauge.GetSamplePoint_A(point, 1));
    EXPECT_THAT(point, IsAt(195.1, 211, 0.2));
    EXPECT_TRUE(gauge.GetSamplePeak_R(peak, 12));
    EXPECT_LT(peak.amplitude, 0);
    EXPECT_ERROR(gauge.GetSamplePoint_r(point, 19), EError_Parameter2OutOfRange);
    EXPECT_ERROR(gauge.GetSamplePoint(point, 36), EError_Parameter1OutOfRange);

    gauge.MeasureSample(&image, 2);
    EXPECT_THAT(gauge.GetTransition(EWedgeGauge::Edge_r).GetMeasuredPoint(), IsAt(263.3, 151, 0.2));
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Path).calls, ElementsAre("Line 270 150 250 150"));
    gauge.SetThickness(6);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Path).calls, ElementsAre("Line 270 147 270 153", "Line 270 147 250 147",
                                                                   "Line 270 153 250 153", "Line 250 147 250 153"));
    gauge.MeasureSample(&image, 36);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Path).calls, IsEmpty());
}

TEST(WedgeGauge, TooFewOrCollinearSamplesGiveNoMeasurement)
{
    const EImageBW8 ring = RenderRing(Ring(60, 100, 20, 140)), ledge = RenderRing(Plate(200, 99.5, 400, 280));
    EWedgeGauge gauge;
    gauge.SetWedge(Nominal(22, 116));
    gauge.SetFilteringPasses(2);
    gauge.Measure(&ring);
    ASSERT_TRUE(gauge.IsMeasured());

    // The second minimum count is that of the side a, which has four positions.
    LoadFitSettings(gauge, {3, 5, 3, 1, 1, 0});
    gauge.Measure(&ring);
    EXPECT_FALSE(gauge.IsMeasured());
    EXPECT_THAT(SamplesThatAre(&SampledPoint::filtered, gauge), IsEmpty());

    gauge.SetActiveEdges(EDragHandle_Edge_r);
    gauge.SetHVConstraint(true);
    gauge.Measure(&ledge);
    EXPECT_GT(gauge.GetNumValidSamples(), 3);
    EXPECT_FALSE(gauge.IsMeasured());
}

TEST(WedgeGauge, TheRadiiAndTheTolerancesConstrainEachOther)
{
    EWedgeGauge gauge;
    gauge.SetDiameters(100, 20);
    EXPECT_THAT(Radii(gauge), AreNear(70, 50));
    EXPECT_EQ(gauge.GetBreadth(), -20);
    gauge.SetDiameterAndBreadth(100, -20);
    EXPECT_ERROR(gauge.SetDiameters(-1, 20), EError_Parameter1OutOfRange);
    EXPECT_ERROR(gauge.SetDiameters(100, -60), EError_Parameter2OutOfRange);
    EXPECT_ERROR(gauge.SetRadiusAndBreadth(50, 0), EError_BrokenWedgeConstraints);
    gauge.SetFromTwoPoints({7, 7}, {7, 12}, 30, true);
    gauge.SetFromThreePoints({5, 0}, {0, 5}, {-5, 0}, 30, false);
    EXPECT_THAT(gauge.GetCenter(), IsAt(0, 0));
    EXPECT_THAT(Radii(gauge), AreNear(50, 30));

    EXPECT_ERROR(gauge.SetTolerance(-1), EError_Parameter1OutOfRange);
    EXPECT_ERROR(gauge.SetTolerance(31), EError_BrokenWedgeConstraints);
    EXPECT_EQ(gauge.GetTolerance(), 10);
    gauge.SetTolerance(30);
    gauge.SetAmplitude(90);
    EXPECT_ERROR(gauge.CheckToleranceConstraints(), EError_BrokenWedgeConstraints);
    EXPECT_ERROR(gauge.SetTolerance(16), EError_BrokenWedgeConstraints);
    gauge.SetTolerance(15);

    gauge.SetTolerance(0);
    gauge.SetDiameters(100, 0);
    EXPECT_THAT(Radii(gauge), AreNear(50, 0));
    EXPECT_EQ(gauge.GetNumSamples_r(), 0);

    EWedge reversed = Nominal();
    reversed.SetCoRadius(120);
    gauge.SetWedge(reversed);
    EXPECT_THAT(Radii(gauge), AreNear(120, 98));

    EXPECT_ERROR(gauge.SetActiveEdges(EDragHandle_Edge_a | EDragHandle_Edge_A), EError_NoActiveCurvedEdge);
    EXPECT_EQ(gauge.GetActiveEdges(), 0xF00u);
}

TEST(WedgeGauge, ThreePointsWithoutACircleThroughThemAreRefused)
{
    EWedgeGauge gauge;
    gauge.SetWedge(Nominal(22, 116));
    gauge.SetFromThreePoints({260, 149}, {202, 207}, {144, 149}, -36, false);
    const auto shapeOf = [](const EWedgeGauge& wedge) {
        const EWedge nominal = wedge.GetWedge();
        return std::tuple(nominal.GetCenter(), nominal.GetRadius(), nominal.GetCoRadius(), nominal.GetAngle(),
                          nominal.GetAmplitude(), wedge.GetOrgHandle(), wedge.GetMiddleHandle(), wedge.GetEndHandle());
    };
    const auto before = shapeOf(gauge);
    ASSERT_THAT(gauge.GetCenter(), IsAt(202, 149));

    const struct
    {
        EPoint p1, p2, p3;
    } lines[] = {
        {{0, 0}, {50, 0}, {100, 0}},    // along a row
        {{1, 2}, {3, 6}, {7, 14}},      // askew, and exactly in line
        {{40, 20}, {10, 10}, {10, 10}}, // two of them the same
        {{5, 5}, {5, 5}, {5, 5}},       // a single point
    };
    for (const auto& line : lines)
        for (const bool full : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "from " << line.p1.X << ", " << line.p1.Y << (full ? ", full" : ""));
            EXPECT_ERROR(gauge.SetFromThreePoints(line.p1, line.p2, line.p3, 20, full), EError_SingularSystem);
            EXPECT_TRUE(shapeOf(gauge) == before);
        }
}

TEST(WedgeGauge, ANewOneIsAFullTurnInEveryAngleUnit)
{
    const AngleUnitPelk unit(EAngleUnit_Grades);
    EWedgeGauge gauge;
    EXPECT_EQ(gauge.GetNumSamples(), 126);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Nominal).Calls("Ellipse"),
                ElementsAre("Ellipse -40 -40 80 80", "Ellipse -60 -60 120 120", "Ellipse -60 -60 120 120",
                            "Ellipse -40 -40 80 80", "Ellipse -50 -50 100 100", "Ellipse -50 -50 100 100"));
}

class WedgeGaugeMouse : public testing::Test
{
protected:
    WedgeGaugeMouse()
    {
        m_gauge.SetWedge(EWedge({100, 100}, 80, 20));
        AllowAllDrags(m_gauge);
    }

    float ToleranceOf(int edge) const { return m_gauge.GetTransition(edge).GetTolerance(); }

    EWedgeGauge m_gauge;
};

TEST_F(WedgeGaugeMouse, AToleranceReachesAtMostHalfTheBreadth)
{
    EXPECT_EQ(Grab(m_gauge, 54, 96), 25);
    EXPECT_EQ(Grab(m_gauge, 55, 100), EDragHandle_None);
    EXPECT_EQ(Grab(m_gauge, 70, 100), 28);
    EXPECT_EQ(Drag(m_gauge, {30, 100}, {100, 166}), 26);
    EXPECT_NEAR(ToleranceOf(EWedgeGauge::Edge_R), 6, 1e-3);
    EXPECT_EQ(ToleranceOf(EWedgeGauge::Edge_a), 10);
    Drag(m_gauge, {34, 100}, {25, 100});
    EXPECT_EQ(m_gauge.GetTolerance(), 10);

    m_gauge.SetActiveEdges(EDragHandle_Edge_R);
    EXPECT_EQ(Drag(m_gauge, {30, 100}, {37, 100}), 26);
    EXPECT_EQ(m_gauge.GetTolerance(), 10);
}

TEST_F(WedgeGaugeMouse, WhatWasDraggedGivesWayToTheConstraints)
{
    m_gauge.SetAmplitude(90);
    EXPECT_EQ(Drag(m_gauge, {140, 100}, {115, 100}), EDragHandle_InnerOrg);
    EXPECT_THAT(Radii(m_gauge), AreNear(60, 20));

    // At 15 from an edge, the inner radius leaves room for 5 more.
    EXPECT_EQ(Drag(m_gauge, {90, 135}, {85, 135}), 24);
    EXPECT_NEAR(m_gauge.GetTolerance(), 5, 1e-3);
    EXPECT_EQ(Drag(m_gauge, {146, 146}, {177, 100}), 26);
    EXPECT_NEAR(m_gauge.GetTolerance(), 3, 1e-3);
}

TEST_F(WedgeGaugeMouse, TheZoneOfASectorIsDrawnAlikeInBothSenses)
{
    m_gauge.SetDiameters(60, 40);
    for (const auto& [angle, amplitude] : {std::pair{0, 90}, {90, -90}})
    {
        m_gauge.SetAngle(angle);
        m_gauge.SetAmplitude(amplitude);
        const RecordingAdapter drawn = Drawn(m_gauge, EDrawingMode_Nominal);
        EXPECT_THAT(drawn.calls, IsSupersetOf({"Line 159 110 139 110", "Line 110 159 110 139", "Line 180 100 180 90",
                                               "Line 180 90 120 90", "Line 120 90 120 100", "Line 90 180 90 120"}));
        EXPECT_THAT(drawn.calls, IsSupersetOf({"FillEllipse 147 87 6 6 #000000", "FillEllipse 146 107 6 6 #000000",
                                               "FillEllipse 154 154 6 6 #000000"}));
        EXPECT_THAT(drawn.calls,
                    testing::Contains(amplitude > 0 ? "Arc 40 40 120 120 10 71" : "Arc 40 40 120 120 80 -71"));
        EXPECT_EQ(drawn.Calls("Polygon").size(), 4u);
    }

    // Bands that are wider than the circle they should meet, as a file may hold them, end at the sides.
    m_gauge.GetTransition(EWedgeGauge::Edge_A).SetTolerances(500, 0);
    EXPECT_THAT(Drawn(m_gauge, EDrawingMode_Nominal).calls, testing::Contains("Line 160 100 140 100"));
}

TEST(WedgeGauge, TheResultIsDrawnWithItsLabel)
{
    EWedgeGauge gauge;
    gauge.SetWedge(EWedge({120, 80}, 60, 20, 0, 90));
    gauge.SetName("W1");
    gauge.SetLabeled(true);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Nominal).Calls("Text"), IsEmpty());
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls,
                UnorderedElementsAre("Arc 90 50 60 60 0 90", "Arc 70 30 100 100 0 90", "Line 150 80 170 80",
                                     "Line 120 110 120 130",
                                     "Text 120 80 W1\n(120.0, 80.0) 0.0 Deg\nD 60.0 / 100.0 mm < 90.0 Deg"));

    gauge.SetAmplitude(360);
    gauge.SetActive(false);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls,
                ElementsAre("Text 120 80 W1\n(120.0, 80.0) 0.0 Deg\nD 60.0 / 100.0 mm"));
}

} // namespace
} // namespace Veltrane::Testing
