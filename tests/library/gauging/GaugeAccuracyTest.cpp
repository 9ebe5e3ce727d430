// Every gauge against parts rendered at known sub-pixel places, 16 x 16 samples a pixel, at many angles: where an
// oblique search does not sample where it reports, the error shows as a bias of up to half a pixel.

#include "Scenes.h"

#include <random>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

constexpr int kSupersampling = 16;

/// The mean signed error and the largest absolute one.
struct Errors
{
    double sum = 0;
    double worst = 0;
    int count = 0;

    void Add(double error)
    {
        sum += error;
        worst = std::max(worst, std::abs(error));
        ++count;
    }
    double Mean() const { return count ? sum / count : 0; }
};

std::ostream& operator<<(std::ostream& out, const Errors& errors)
{
    return out << "mean " << errors.Mean() << ", worst " << errors.worst << " of " << errors.count;
}

/// Sub-pixel places, the same at every run.
class Places
{
public:
    double Next() { return std::uniform_real_distribution<double>(0, 1)(m_random); }

    /// Place `index` of `count` that spread evenly over a span along the normal at `degrees`, each at random within
    /// its share: a mean over them is not left to chance.
    std::pair<double, double> Spread(double x, double y, double degrees, int index, int count, double span = 1)
    {
        const double across = span * (index + Next()) / count, along = Next();
        const double cosine = std::cos(Radians(degrees)), sine = std::sin(Radians(degrees));
        return {x + across * cosine - along * sine, y + across * sine + along * cosine};
    }

private:
    std::mt19937 m_random{30};
};

/// Light on the side of the normal at `degrees`, the edge passing through (x, y).
Part HalfPlane(double x, double y, double degrees)
{
    return [=, cosine = std::cos(Radians(degrees)), sine = std::sin(Radians(degrees))](double u, double v) {
        return (u - x) * cosine + (v - y) * sine > 0;
    };
}

/// Along the normal at `degrees`, from the edge through (x, y) to the point.
double Offset(const EPoint& point, double x, double y, double degrees)
{
    return (point.X - x) * std::cos(Radians(degrees)) + (point.Y - y) * std::sin(Radians(degrees));
}

// What is left is the rule that a peak lies at the centroid of its excess over the threshold: a coarse rule where an
// edge is sharper than the steps of the profile, which are 1 / cos of the angle to the nearer axis, up to 1.41 pixels.
// At 45 degrees it errs by up to 0.33 pixel; at 0 and 90 degrees by up to 0.12 pixel, and never on average.
constexpr double kWorstOblique = 0.35;

TEST(TransitionAccuracy, AnEdgeIsFoundWhereTheSegmentCrossesItAtEveryAngleAndThickness)
{
    const struct
    {
        uint32_t thickness;
        bool rectangular;
    } bands[] = {{1, false}, {2, false}, {3, false}, {4, false}, {2, true}, {3, true}, {4, true}};
    Places places;
    for (const auto& [thickness, rectangular] : bands)
    {
        SCOPED_TRACE(testing::Message() << "thickness " << thickness << (rectangular ? " across" : " along"));
        Errors all;
        for (double degrees = 0; degrees <= 90; degrees += 10)
        {
            Errors errors;
            // The edge takes every place between two samples of the profile.
            const int dx = static_cast<int>(std::lround(12 * std::cos(Radians(degrees))));
            const int dy = static_cast<int>(std::lround(12 * std::sin(Radians(degrees))));
            const double step = std::hypot(dx, dy) / std::max(std::abs(dx), std::abs(dy));
            for (int place = 0; place < 24; ++place)
            {
                const auto [x, y] = places.Spread(24, 24, degrees, place, 24, step);
                const EImageBW8 image = Render(48, 48, HalfPlane(x, y, degrees), 50, 0, kSupersampling);
                ETransition transition;
                transition.SetThickness(thickness);
                transition.SetRectangularSamplingArea(rectangular);
                transition.Measure(&image, 24 - dx, 24 - dy, 24 + dx, 24 + dy);
                ASSERT_TRUE(transition.HasValidPoint());
                errors.Add(Offset(transition.GetMeasuredPoint(), x, y, degrees));
                all.Add(Offset(transition.GetMeasuredPoint(), x, y, degrees));
            }
            EXPECT_LT(errors.worst, kWorstOblique) << degrees << " degrees: " << errors;
        }
        EXPECT_LT(std::abs(all.Mean()), 0.02) << all;
    }
}

TEST(GaugeAccuracy, PointGaugesFindAnEdgeAtEveryAngle)
{
    Places places;
    Errors all;
    for (double degrees = 0; degrees <= 90; degrees += 5)
    {
        SCOPED_TRACE(degrees);
        Errors errors;
        for (int place = 0; place < 24; ++place)
        {
            const auto [x, y] = places.Spread(32, 32, degrees, place, 24);
            const EImageBW8 image = Render(64, 64, HalfPlane(x, y, degrees), 50, 0, kSupersampling);
            EPointGauge gauge;
            gauge.SetCenterXY(32 + 2 * places.Next(), 32 + 2 * places.Next());
            gauge.SetTolerances(15, degrees);
            gauge.Measure(&image);
            ASSERT_EQ(gauge.GetNumMeasuredPoints(), 1);
            errors.Add(Offset(gauge.GetMeasuredPoint(), x, y, degrees));
        }
        EXPECT_LT(std::abs(errors.Mean()), 0.05) << errors;
        all.Add(errors.worst);
    }
    EXPECT_LT(all.worst, kWorstOblique) << all;
}

TEST(GaugeAccuracy, LineGaugesFindAnEdgeAtEveryAngle)
{
    Places places;
    Errors offsets, angles;
    for (double degrees = 0; degrees < 180; degrees += 10)
        for (int place = 0; place < 3; ++place)
        {
            const double x = 100 + places.Next(), y = 100 + places.Next();
            const EImageBW8 image = Render(200, 200, HalfPlane(x, y, degrees + 90), 50, 0, kSupersampling);
            ELineGauge gauge;
            gauge.SetCenterXY(100 + places.Next(), 100 + places.Next());
            gauge.SetLength(120);
            gauge.SetAngle(degrees + 1);
            gauge.Measure(&image);
            ASSERT_TRUE(gauge.IsMeasured()) << degrees;

            const ELine line = gauge.GetMeasuredLine();
            offsets.Add(Offset(line, x, y, degrees + 90));
            angles.Add(DegreesBetween(line.GetAngle(), degrees));
        }
    EXPECT_LT(std::abs(offsets.Mean()), 0.05) << offsets;
    EXPECT_LT(offsets.worst, 0.15) << offsets;
    EXPECT_LT(std::abs(angles.Mean()), 0.05) << angles;
    EXPECT_LT(angles.worst, 0.3) << angles;
}

TEST(GaugeAccuracy, CircleGaugesFindDiscsOfEverySize)
{
    Places places;
    Errors radii, centres;
    for (const double radius : {15.0, 25.0, 40.0, 60.0})
        for (int place = 0; place < 4; ++place)
        {
            const double x = 80 + places.Next(), y = 80 + places.Next(), size = radius + places.Next();
            const EImageBW8 image = Render(160, 160, Disc(x, y, size), 50, 0, kSupersampling);
            ECircleGauge gauge;
            gauge.SetCircle(ECircle(EPoint(80.5, 80.5), 2 * radius + 1));
            gauge.SetTolerances(std::min(8.0, radius), 0);
            gauge.Measure(&image);
            ASSERT_TRUE(gauge.IsMeasured()) << radius;

            const ECircle circle = gauge.GetMeasuredCircle();
            radii.Add(circle.GetRadius() - size);
            centres.Add(std::hypot(circle.X - x, circle.Y - y));
        }
    EXPECT_LT(std::abs(radii.Mean()), 0.03) << radii;
    EXPECT_LT(radii.worst, 0.06) << radii;
    EXPECT_LT(centres.Mean(), 0.04) << centres;
    // The centre of the smallest disc rests on only 19 points, each within the transition's coarse rule.
    EXPECT_LT(centres.worst, 0.12) << centres;
}

TEST(GaugeAccuracy, WedgeGaugesFindBothRadiiOfARing)
{
    Places places;
    Errors inner, outer;
    for (const double innerRadius : {20.0, 35.0, 50.0})
        for (int place = 0; place < 4; ++place)
        {
            const double x = 100 + places.Next(), y = 100 + places.Next();
            const double small = innerRadius + places.Next(), large = small + 25 + places.Next();
            const Part ring = Without(Disc(x, y, large), Disc(x, y, small));
            const EImageBW8 image = Render(200, 200, ring, 50, 0, kSupersampling);
            EWedgeGauge gauge;
            gauge.SetWedge(EWedge(EPoint(100.5, 100.5), 2 * innerRadius + 1, 26));
            gauge.Measure(&image);
            ASSERT_TRUE(gauge.IsMeasured()) << innerRadius;

            const EWedge wedge = gauge.GetMeasuredWedge();
            inner.Add(wedge.GetCoRadius() - small);
            outer.Add(wedge.GetRadius() - large);
        }
    EXPECT_LT(std::abs(inner.Mean()), 0.05) << inner;
    EXPECT_LT(inner.worst, 0.1) << inner;
    EXPECT_LT(std::abs(outer.Mean()), 0.05) << outer;
    EXPECT_LT(outer.worst, 0.1) << outer;
}

TEST(GaugeAccuracy, RectangleGaugesFindTurnedPlates)
{
    Places places;
    Errors sizes, angles;
    for (double degrees = 0; degrees <= 40; degrees += 5)
        for (int place = 0; place < 2; ++place)
        {
            const double x = 120 + places.Next(), y = 120 + places.Next();
            const double sizeX = 120 + places.Next(), sizeY = 80 + places.Next();
            const EImageBW8 image = Render(240, 240, Plate(x, y, sizeX, sizeY, degrees), 50, 0, kSupersampling);
            ERectangleGauge gauge;
            gauge.SetRectangle(ERectangle({120.5, 120.5}, 120, 80, degrees + 1));
            gauge.SetTransitionType(ETransitionType_Bw);
            gauge.SetNumFilteringPasses(2);
            gauge.Measure(&image);
            ASSERT_TRUE(gauge.IsMeasured()) << degrees;

            const ERectangle rectangle = gauge.GetMeasuredRectangle();
            sizes.Add(rectangle.GetSizeX() - sizeX);
            sizes.Add(rectangle.GetSizeY() - sizeY);
            angles.Add(DegreesBetween(rectangle.GetAngle(), degrees));
        }
    EXPECT_LT(std::abs(sizes.Mean()), 0.1) << sizes;
    EXPECT_LT(sizes.worst, 0.2) << sizes;
    EXPECT_LT(std::abs(angles.Mean()), 0.05) << angles;
    EXPECT_LT(angles.worst, 0.1) << angles;
}

} // namespace
} // namespace Veltrane::Testing
