#include "Scenes.h"
#include "core/drawing/ImageDC.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

/// Light below y = 49.5, from x = 20 to x = 139.
const Part kLedge = Plate(79.5, 99.5, 120, 100);

// The line gauge

TEST(LineGauge, FindsAnEdgeAtAnyAngleAndKeepsItsSense)
{
    for (const double degrees : {0, 30, 45, 120, 200, -170, 350})
    {
        SCOPED_TRACE(degrees);
        const auto offsetOf = [cosine = std::cos(Radians(degrees)), sine = std::sin(Radians(degrees))](
                                  double x, double y) { return (y - 120.6) * cosine - (x - 120.3) * sine; };
        const EImageBW8 image = Render(240, 240, [&](double x, double y) { return offsetOf(x, y) > 0; });
        ELineGauge gauge;
        gauge.SetCenterXY(120, 120);
        gauge.SetLength(200);
        gauge.SetAngle(degrees + 2);
        gauge.SetTransitionType(ETransitionType_Bw);
        gauge.Measure(&image);

        const ELine line = gauge.GetMeasuredLine();
        EXPECT_EQ(gauge.GetNumValidSamples(), 40);
        EXPECT_NEAR(DegreesBetween(line.GetAngle(), degrees), 0, 0.1);
        EXPECT_NEAR(offsetOf(line.X, line.Y), 0, 0.15);
        EXPECT_EQ(line.GetLength(), 200);

        gauge.SetKnownAngle(true);
        gauge.Measure(&image);
        EXPECT_EQ(gauge.GetMeasuredLine().GetAngle(), gauge.GetAngle());
    }
}

TEST(LineGauge, FilteringDropsAnOutlierAndTheDrawingShowsIt)
{
    const EImageBW8 image = Render(160, 100, Without(kLedge, Plate(77, 50, 3, 11)));
    ELineGauge gauge;
    gauge.SetCenterXY(80, 51);
    gauge.Measure(&image);
    EXPECT_NEAR(gauge.GetMeasuredLine().Y, 49.8, 1e-3);
    EXPECT_NEAR(gauge.GetAverageDistance(), 0.57, 0.01);

    gauge.SetNumFilteringPasses(UINT32_MAX);
    gauge.Measure(&image);
    EXPECT_THAT(SamplesThatAre(&SampledPoint::filtered, gauge), ElementsAre(9));
    EXPECT_NEAR(gauge.GetMeasuredLine().Y, 49.5, 1e-3);
    EXPECT_EQ(Drawn(gauge, EDrawingMode_Points).lines.size(), 2 * 19u);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_FilteredPoints).calls, ElementsAre("Line 73 56 82 56", "Line 77 52 77 61"));
    EXPECT_EQ(Drawn(gauge, EDrawingMode_Paths).lines.size(), 20u);

    EPoint point(1, 2);
    EXPECT_FALSE(gauge.GetSample(point, 9));
    EXPECT_THAT(point, IsAt(1, 2));
    EXPECT_ERROR(gauge.GetSample(point, 20), EError_Parameter2OutOfRange);
    EXPECT_ERROR(gauge.MeasureSample(&image, 20), EError_Parameter2OutOfRange);

    gauge.MeasureSample(&image, 1);
    EXPECT_TRUE(gauge.IsMeasured());
    EXPECT_THAT(gauge.GetTransition().GetMeasuredPoint(), IsAt(35, 49.5));
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Path).calls, ElementsAre("Line 35 41 35 61"));
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Point).calls, ElementsAre("Line 32 47 39 54", "Line 32 53 39 46"));
}

TEST(LineGauge, TheClippingModePlacesTheEnds)
{
    const auto measured = [](const Part& part, int clippingMode) {
        const EImageBW8 image = Render(200, 100, part);
        ELineGauge gauge;
        gauge.SetLine(ELine({90.25, 50.25}, {190.25, 50.25}));
        gauge.SetSamplingStep(4.9f);
        LoadFitSettings(gauge, {2, 0, 0, 0, clippingMode, 0});
        gauge.Measure(&image);
        return gauge.GetMeasuredLine();
    };
    EXPECT_THAT(measured(kLedge, 1).GetOrg(), IsAt(62.5, 49.5));
    EXPECT_THAT(measured(kLedge, 2).GetOrg(), IsAt(90, 49.5));
    EXPECT_THAT(measured(kLedge, 2).GetEnd(), IsAt(135, 49.5));
    EXPECT_THAT(measured(kLedge, 3).GetEnd(), IsAt(190.25, 49.5));
    EXPECT_ERROR(measured(kLedge, 4), EError_InvalidClippingMode);

    // This edge enters the band at its start and leaves it through a long side.
    const ELine oblique = measured([](double x, double y) { return y > 50.25 + (x - 90.25) / 5; }, 3);
    EXPECT_THAT(oblique.GetOrg(), IsAt(90.25, 50.25, 0.3));
    EXPECT_THAT(oblique.GetEnd(), IsAt(140.25, 60.25, 1));
}

TEST(LineGauge, RangesFromAFileClipOnlySamplesThatExist)
{
    const EImageBW8 image = Render(160, 100, kLedge);
    ELineGauge gauge;
    gauge.SetCenterXY(80, 51);
    LoadFitSettings(gauge, {2, 0, 0, 0, 1, 4, -5, 3, 18, INT32_MAX, 25, 30, 9, 8});
    ReadModel(gauge, ModelBytes(gauge));
    gauge.Measure(&image);
    EXPECT_THAT(SamplesThatAre(&SampledPoint::clipped, gauge), ElementsAre(0, 1, 2, 3, 18, 19));
    EXPECT_EQ(gauge.GetNumValidSamples(), 14);
    EXPECT_EQ(Drawn(gauge, EDrawingMode_ClippedPoints).lines.size(), 2 * 6u);

    ELineGauge lenient;
    LoadFitSettings(lenient, {0, 0, 0, 0, 2, 0});
    lenient.Measure(&image);
    EXPECT_FALSE(lenient.IsMeasured());
    EXPECT_ERROR(LoadFitSettings(lenient, {2, 0, 0, 0, 1, 1000000}), EError_BadFileFormat);
}

TEST(LineGauge, DrawsItsBandAndItsToleranceCanBeDragged)
{
    ELineGauge gauge;
    gauge.SetCenterXY(100, 100);
    gauge.SetName("L");
    gauge.SetLabeled(true);
    EXPECT_EQ(Grab(gauge, 100, 110), EDragHandle_None);
    gauge.SetDragable(true);
    EXPECT_EQ(Drag(gauge, {100, 110}, {400, 88}), EDragHandle_ToleranceEnd);
    EXPECT_NEAR(gauge.GetTolerance(), 12, 1e-3);

    const RecordingAdapter nominal = Drawn(gauge, EDrawingMode_Nominal);
    EXPECT_THAT(nominal.calls, IsSupersetOf({"Line 50 88 150 88", "Line 150 112 50 112", "Line 50 100 150 100",
                                             "FillEllipse 97 85 6 6 #000000"}));
    EXPECT_THAT(nominal.Calls("BoxedText"), IsEmpty());
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Actual).calls,
                ElementsAre("Line 50 100 150 100", "BoxedText 100 100 L\n(100.0, 100.0) 0.0 Deg\n100.0 mm\n"));
}

// The circle gauge

TEST(CircleGauge, FindsADiscAlsoFarFromTheOriginAndPastANotch)
{
    const struct
    {
        double x, y, radius;
        bool notched;
    } cases[] = {{320.3, 240.6, 80.25, false}, {4000.3, 4000.6, 30, false}, {320.3, 240.6, 80.25, true}};
    for (const auto& [x, y, radius, notched] : cases)
    {
        SCOPED_TRACE(testing::Message() << x << (notched ? " notched" : ""));
        const Part part = Without(Disc(x, y, radius), Plate(x + radius, y, 10, notched ? 16 : 0));
        const EImageBW8 image = Render(x + 100, y + 100, part, 50, y - 100);
        ECircleGauge gauge;
        gauge.SetCircle(ECircle(EPoint(x + 2, y), 2 * radius, 15));
        gauge.SetTransitionType(ETransitionType_Wb);
        gauge.SetNumFilteringPasses(notched ? 2 : 0);
        gauge.Measure(&image);

        EXPECT_THAT(gauge.GetMeasuredCircle(), IsAt(x, y, 0.08));
        EXPECT_NEAR(gauge.GetMeasuredCircle().GetRadius(), radius, 0.06);
        EXPECT_FLOAT_EQ(gauge.GetMeasuredCircle().GetAngle(), 15);
        EXPECT_EQ(gauge.GetNumValidSamples() < gauge.GetNumSamples(), notched);
    }
}

TEST(CircleGauge, TheInnerFilterDropsDentsAndKeepsBumps)
{
    const Part dented = Without(Disc(70, 70, 50), Plate(120, 70, 10, 5));
    const EImageBW8 image = Render(140, 140, Either(dented, Plate(20, 70, 10, 12)));
    ECircleGauge gauge;
    gauge.SetCenterXY(70, 70);
    gauge.SetInnerFilteringThreshold(2);
    gauge.Measure(&image);
    EXPECT_EQ(gauge.GetNumSamples(), 63);
    EXPECT_THAT(SamplesThatAre(&SampledPoint::filtered, gauge), ElementsAre(0));
    EXPECT_GT(gauge.GetSamples()[31].distance, 4);
    EXPECT_ERROR(gauge.MeasureSample(&image, 63), EError_Parameter1OutOfRange);
}

TEST(CircleGauge, AnArcOnAStraightEdgeGivesTheFarCircle)
{
    EImageBW8 image = Render(160, 100, kLedge);
    ECircleGauge gauge;
    gauge.SetCircle(ECircle({80, 65}, 40, 225, 90));
    gauge.Measure(&image);
    EXPECT_EQ(gauge.GetNumValidSamples(), 7);
    EXPECT_EQ(gauge.GetMeasuredCircle().GetRadius(), ECircleGauge::kFarRadius);

    const auto context = Zarn::CreateImageDC(&image);
    for (const bool straight : {true, false})
    {
        gauge.SetStraightDraw(straight);
        gauge.DrawOnDC(*context, EDrawingMode_Actual);
    }
}

TEST(CircleGauge, NoDragLeavesAToleranceAboveTheRadius)
{
    ECircleGauge gauge;
    gauge.SetCenterXY(200, 200);
    AllowAllDrags(gauge);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Nominal).Calls("Ellipse"),
                ElementsAre("Ellipse 140 140 120 120", "Ellipse 160 160 80 80", "Ellipse 150 150 100 100"));
    EXPECT_EQ(Drag(gauge, {170, 252}, {200, 330}), EDragHandle_ToleranceEnd);
    EXPECT_NEAR(gauge.GetTolerance(), 50, 1e-3);
    EXPECT_EQ(Drag(gauge, {250, 200}, {230, 200}), EDragHandle_Org);
    EXPECT_NEAR(gauge.GetTolerance(), 30, 1e-3);
}

// The rectangle gauge

TEST(RectangleGauge, FindsAPlateAtAnyAngleWithPositiveSizes)
{
    for (const double degrees : {0, 10, 30, 120})
    {
        SCOPED_TRACE(degrees);
        const EImageBW8 image = Render(280, 280, Plate(140.3, 140.6, 200.4, 120.6, degrees));
        ERectangleGauge gauge;
        gauge.SetRectangle(ERectangle({140, 140}, 200, 120, degrees + 1));
        gauge.SetTransitionType(ETransitionType_Bw);
        gauge.Measure(&image);

        const ERectangle rectangle = gauge.GetMeasuredRectangle();
        EXPECT_THAT(rectangle, IsAt(140.3, 140.6, 0.1));
        EXPECT_NEAR(rectangle.GetSizeX(), 200.4, 0.2);
        EXPECT_NEAR(rectangle.GetSizeY(), 120.6, 0.2);
        EXPECT_NEAR(DegreesBetween(rectangle.GetAngle(), degrees), 0, 0.1);

        // The sizes stay nominal, and hang on the two sides that are left.
        gauge.SetRectangle(ERectangle({140, 140}, 196, 116, degrees));
        gauge.SetActiveEdges(EDragHandle_Edge_x | EDragHandle_Edge_Y);
        gauge.SetKnownAngle(true);
        gauge.Measure(&image);
        const EPoint corner = ERectangle({140.3, 140.6}, 200.4, 120.6, degrees).GetPoint(-1, 1);
        EXPECT_THAT(gauge.GetMeasuredRectangle().GetPoint(-1, 1), IsAt(corner.X, corner.Y, 0.15));
        EXPECT_EQ(gauge.GetMeasuredRectangle().GetSizeX(), 196);
        EXPECT_EQ(gauge.GetMeasuredRectangle().GetAngle(), gauge.GetAngle());
    }
}

class RectangleGaugeOnASquare : public testing::Test
{
protected:
    RectangleGaugeOnASquare()
    {
        m_gauge.SetCenterXY(70.25, 70.25);
        m_gauge.Measure(&m_image);
    }

    /// From 17.5 to 123.5 on both axes, with a dent in the side X.
    const EImageBW8 m_image = Render(140, 140, Without(Plate(70.5, 70.5, 106, 106), Plate(123, 67, 15, 3)));
    ERectangleGauge m_gauge;
};

TEST_F(RectangleGaugeOnASquare, SamplesAreNumberedFromSideToSide)
{
    EPoint point;
    EPeak peak;
    EXPECT_TRUE(m_gauge.GetSample_y(point, 19));
    EXPECT_THAT(point, IsAt(120, 17.5));
    EXPECT_TRUE(m_gauge.GetSample(60, point));
    EXPECT_THAT(point, IsAt(20, 123.5));
    EXPECT_TRUE(m_gauge.GetSamplePeak_X(peak, 0));
    EXPECT_EQ(peak.amplitude, 130);
    EXPECT_ERROR(m_gauge.GetSample_y(point, 20), EError_Parameter2OutOfRange);
    EXPECT_ERROR(m_gauge.GetSample(80, point), EError_Parameter1OutOfRange);

    m_gauge.MeasureSample(&m_image, 25);
    EXPECT_THAT(Drawn(m_gauge, EDrawingMode_Path).calls, ElementsAre("Line 46 10 46 30"));
    m_gauge.MeasureSample(&m_image, 500);
    RecordingAdapter plot;
    m_gauge.Plot(&plot, EPlotItem_Profile, 200, 100);
    EXPECT_THAT(plot.calls, IsEmpty());

    m_gauge.SetFilteringPasses(1);
    m_gauge.Measure(&m_image);
    EXPECT_EQ(m_gauge.GetSelectedSample(), 0);
    EXPECT_THAT(SamplesThatAre(&SampledPoint::filtered, m_gauge), ElementsAre(49));
    EXPECT_THAT(m_gauge.GetMeasuredRectangle().GetPoint(1, 1), IsAt(123.5, 123.5));
    EXPECT_THAT(Drawn(m_gauge, EDrawingMode_FilteredPoints).calls,
                ElementsAre("Line 113 65 120 72", "Line 113 71 120 64"));
}

TEST_F(RectangleGaugeOnASquare, AnActiveSideWithoutSamplesStopsTheFitAndTheFilter)
{
    LoadFitSettings(m_gauge, {2, 2, 2, 2, 1, 1, 0, 19});
    m_gauge.SetFilteringPasses(3);
    m_gauge.SetFilteringThreshold(-1);
    m_gauge.Measure(&m_image);
    EXPECT_FALSE(m_gauge.IsMeasured());
    EXPECT_EQ(m_gauge.GetNumValidSamples(), 60);
    EXPECT_EQ(m_gauge.GetMeasuredRectangle().GetSizeX(), 100);
}

TEST_F(RectangleGaugeOnASquare, ACopyHasTheResultButNoPeaks)
{
    ERectangleGauge copy = m_gauge;
    EPeak peak;
    EXPECT_ERROR(copy.GetSamplePeak(0, peak), EError_Parameter1OutOfRange);
    EXPECT_EQ(copy.GetNumValidSamples(), 80);

    copy.SetActive(false);
    EXPECT_NEAR(copy.GetMeasuredRectangle().GetSizeY(), 106, 0.01);
    m_gauge.SetActiveAlone(false);
    EXPECT_EQ(m_gauge.GetMeasuredRectangle().GetSizeY(), 100);
}

TEST(RectangleGauge, SettingsBelongToTheActiveSides)
{
    ERectangleGauge gauge;
    gauge.SetActiveEdges(EDragHandle_Edge_x | EDragHandle_Edge_X);
    gauge.SetTolerance(8);
    gauge.SetThreshold(30);
    gauge.SetHVConstraint(true);
    gauge.SetTransitionType(ETransitionType_Wb);
    gauge.SetRectangularSamplingArea(false);
    const auto settings = [&](uint32_t activeEdges) {
        gauge.SetActiveEdges(activeEdges);
        return std::tuple(gauge.GetTolerance(), gauge.GetThreshold(), gauge.GetHVConstraint(),
                          int{gauge.GetTransitionType()});
    };
    EXPECT_EQ(settings(EDragHandle_Edge_X), std::tuple(8.0f, 30u, 1, 1));
    EXPECT_EQ(settings(EDragHandle_Edge_y), std::tuple(10.0f, 20u, 0, 2));
    for (const uint32_t mixed : {0xF00, 0})
        EXPECT_EQ(settings(mixed), std::tuple(FLT_MAX, UINT32_MAX, -1, INT32_MAX));
    EXPECT_FALSE(gauge.GetTransition(ERectangleGauge::Side_Y).GetRectangularSamplingArea());
    for (const int outside : {-1, 4})
    {
        EXPECT_ERROR(gauge.IsEdgeActive(outside), EError_Parameter1OutOfRange) << outside;
        EXPECT_ERROR(gauge.GetBaseGauge().m_impl.GetMinNumFitSamples(outside), EError_Parameter1OutOfRange) << outside;
    }
}

TEST(RectangleGauge, ADraggedToleranceReachesEverySideAndStaysInsideTheRectangle)
{
    ERectangleGauge gauge;
    gauge.SetCenterXY(100, 100);
    AllowAllDrags(gauge);
    EXPECT_THAT(Drawn(gauge, EDrawingMode_Nominal).calls,
                IsSupersetOf({"Line 40 40 160 40", "Line 140 140 60 140", "FillEllipse 37 97 6 6 #000000"}));
    EXPECT_EQ(Drag(gauge, {60, 100}, {80, 300}), EDragHandle_ToleranceIn_x);
    EXPECT_NEAR(gauge.GetTolerance(), 30, 1e-3);

    EXPECT_EQ(Drag(gauge, {100, 150}, {100, 120}), EDragHandle_Edge_Y);
    EXPECT_NEAR(gauge.GetTransition(ERectangleGauge::Side_y).GetTolerance(), 20, 1e-3);
    EXPECT_NEAR(gauge.GetTransition(ERectangleGauge::Side_X).GetTolerance(), 30, 1e-3);

    EXPECT_EQ(Drag(gauge, {180, 100}, {230, 100}), EDragHandle_ToleranceOut_X);
    EXPECT_NEAR(gauge.GetTolerance(), 50, 1e-3);
    gauge.SetActiveEdges(EDragHandle_Edge_x);
    EXPECT_EQ(Grab(gauge, 200, 100), EDragHandle_None);
}

} // namespace
} // namespace Veltrane::Testing
