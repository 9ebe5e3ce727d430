// Measures each gauge against parts that it draws itself, at random sub-pixel places, and prints per gauge and figure
// the mean signed error and the largest absolute error. The truth is the geometry drawn, never a gauge's own reading.
//
// A part is grey 210 on 40. Each pixel holds the share of its 16 x 16 sample points that fall inside the part, and
// the centres of the pixels lie at whole coordinates. Lengths are in pixels and angles in degrees; a positional error
// is signed along the gauge's search direction, a size or radius error is the measured value less the true one.

#include "gauging/Gauging.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>

using namespace Veltrane::Ambrix;

namespace
{

constexpr int kDark = 40, kLight = 210, kSamplesPerAxis = 16;

/// The signed distance to a part's outline, positive inside. It need only be exact near the outline and never
/// larger in magnitude than the true distance, so that whole pixels far from the outline can be filled at once.
using Part = std::function<double(double x, double y)>;

EImageBW8 Render(int width, int height, const Part& part)
{
    // Half the diagonal of a pixel: beyond it no sample point of the pixel can lie on the other side of the outline.
    constexpr double kReach = 0.7072;
    constexpr int kSamples = kSamplesPerAxis * kSamplesPerAxis;
    EImageBW8 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double distance = part(x, y);
            int inside = distance > kReach ? kSamples : 0;
            if (std::abs(distance) <= kReach)
                for (int row = 0; row < kSamplesPerAxis; ++row)
                    for (int column = 0; column < kSamplesPerAxis; ++column)
                        inside += part(x + (column + 0.5) / kSamplesPerAxis - 0.5,
                                       y + (row + 0.5) / kSamplesPerAxis - 0.5) > 0;
            *image.PixelAt(x, y) = static_cast<uint8_t>(kDark + ((kLight - kDark) * inside + kSamples / 2) / kSamples);
        }
    return image;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

/// From -180 to 180 degrees.
double DegreesBetween(double first, double second)
{
    return std::remainder(first - second, 360);
}

struct Direction
{
    double x, y;
};

Direction Along(double degrees)
{
    return {std::cos(Radians(degrees)), std::sin(Radians(degrees))};
}

/// The part beyond a straight edge through (x0, y0), on the side that `normal` points to.
Part HalfPlane(double x0, double y0, Direction normal)
{
    return [=](double x, double y) { return (x - x0) * normal.x + (y - y0) * normal.y; };
}

Part Disc(double centerX, double centerY, double radius)
{
    return [=](double x, double y) { return radius - std::hypot(x - centerX, y - centerY); };
}

Part Ring(double centerX, double centerY, double inner, double outer)
{
    return [=](double x, double y) {
        const double radius = std::hypot(x - centerX, y - centerY);
        return std::min(outer - radius, radius - inner);
    };
}

/// Outside, the larger of the two excesses: no more than the distance to the nearest corner.
Part Plate(double centerX, double centerY, double sizeX, double sizeY, double degrees)
{
    const Direction axis = Along(degrees);
    return [=](double x, double y) {
        const double along = (x - centerX) * axis.x + (y - centerY) * axis.y;
        const double across = (y - centerY) * axis.x - (x - centerX) * axis.y;
        return std::min(sizeX / 2 - std::abs(along), sizeY / 2 - std::abs(across));
    };
}

/// The signed errors of one figure, and the measurements that found nothing.
class Figure
{
public:
    void Add(double error)
    {
        m_sum += error;
        m_worst = std::max(m_worst, std::abs(error));
        ++m_count;
    }
    void Miss() { ++m_missed; }
    void Add(const Figure& other)
    {
        m_sum += other.m_sum;
        m_worst = std::max(m_worst, other.m_worst);
        m_count += other.m_count;
        m_missed += other.m_missed;
    }

    double Mean() const { return m_count > 0 ? m_sum / m_count : NAN; }
    double Worst() const { return m_worst; }
    int Count() const { return m_count; }
    int Missed() const { return m_missed; }

private:
    double m_sum = 0, m_worst = 0;
    int m_count = 0, m_missed = 0;
};

int numMissed = 0;

void Print(const std::string& gauge, const std::string& figure, const Figure& errors, const char* unit = "px")
{
    std::printf("%-22s %-24s %+9.3f %8.3f %-3s %6d", gauge.c_str(), figure.c_str(), errors.Mean(), errors.Worst(), unit,
                errors.Count());
    if (errors.Missed() > 0)
        std::printf("   %d found nothing", errors.Missed());
    std::printf("\n");
    numMissed += errors.Missed();
}

std::mt19937 generator(30);

double Uniform(double from, double to)
{
    return std::uniform_real_distribution<double>(from, to)(generator);
}

/// A point up to `reach` from (x, y) on each axis.
EPoint Near(double x, double y, double reach)
{
    const double nearX = x + Uniform(-reach, reach), nearY = y + Uniform(-reach, reach);
    return EPoint(static_cast<float>(nearX), static_cast<float>(nearY));
}

// Every search crosses one straight edge at right angles, at a sub-pixel place near the middle of a small image.

constexpr int kEdgeImageSize = 64, kEdgesPerAngle = 200;

struct EdgeCrossing
{
    EImageBW8 image;
    double x, y; ///< A point of the edge.
};

/// An edge across the direction, near the middle of the image, light beyond it.
EdgeCrossing CrossedEdge(Direction direction)
{
    const double x = kEdgeImageSize / 2 + Uniform(-0.5, 0.5), y = kEdgeImageSize / 2 + Uniform(-0.5, 0.5);
    return {Render(kEdgeImageSize, kEdgeImageSize, HalfPlane(x, y, direction)), x, y};
}

/// Where along the direction a point lies from the edge.
double Beyond(const EPoint& point, const EdgeCrossing& edge, Direction direction)
{
    return (point.X - edge.x) * direction.x + (point.Y - edge.y) * direction.y;
}

void MeasurePointGauges()
{
    Figure all, straight2, oblique2;
    for (int degrees = 0; degrees <= 90; degrees += 5)
    {
        const Direction direction = Along(degrees);
        Figure atAngle;
        for (int placement = 0; placement < kEdgesPerAngle; ++placement)
        {
            const EdgeCrossing edge = CrossedEdge(direction);
            // The search centre lies up to 3 pixels before or after the edge, and up to half a pixel beside it.
            const double before = Uniform(-3, 3), beside = Uniform(-0.5, 0.5);
            const double centerX = edge.x - before * direction.x - beside * direction.y;
            const double centerY = edge.y - before * direction.y + beside * direction.x;

            EPointGauge gauge;
            gauge.SetCenterXY(static_cast<float>(centerX), static_cast<float>(centerY));
            gauge.SetTolerances(10, static_cast<float>(degrees));
            gauge.Measure(&edge.image);
            if (gauge.HasValidPoint())
                atAngle.Add(Beyond(gauge.GetMeasuredPoint(), edge, direction));
            else
                atAngle.Miss();

            const EPoint center(static_cast<float>(centerX), static_cast<float>(centerY));
            PointGauge2 second(center.X, center.Y);
            second.SetSegment(ELine(center.Towards(Radians(degrees), -10), center.Towards(Radians(degrees), 10)));
            second.Measure(&edge.image);
            Figure& secondAtAngle = degrees % 90 == 0 ? straight2 : oblique2;
            if (second.HasValidPoint())
                secondAtAngle.Add(Beyond(second.GetMeasuredPoint(0), edge, direction));
            else
                secondAtAngle.Miss();
        }
        Print("point gauge", "position at " + std::to_string(degrees) + " deg", atAngle);
        all.Add(atAngle);
    }
    Print("point gauge", "position, 0 to 90 deg", all);
    Print("point gauge II", "position at 0, 90 deg", straight2);
    Print("point gauge II", "position, oblique", oblique2);
}

void MeasureLineGauge()
{
    constexpr int kSize = 200, kEdgesPerAngle = 40;
    Figure offsets, angles;
    for (int degrees = 0; degrees < 180; degrees += 10)
        for (int placement = 0; placement < kEdgesPerAngle; ++placement)
        {
            // The gauge searches along the normal of its line, a quarter turn past the line's angle.
            const Direction along = Along(degrees), normal{-along.y, along.x};
            const double x = kSize / 2 + Uniform(-0.5, 0.5), y = kSize / 2 + Uniform(-0.5, 0.5);
            const EImageBW8 image = Render(kSize, kSize, HalfPlane(x, y, normal));

            ELineGauge gauge;
            const double shift = Uniform(-2, 2);
            gauge.SetCenterXY(static_cast<float>(x + shift * normal.x), static_cast<float>(y + shift * normal.y));
            gauge.SetLength(150);
            gauge.SetAngle(static_cast<float>(degrees + Uniform(-1, 1)));
            gauge.Measure(&image);
            if (!gauge.IsMeasured())
            {
                offsets.Miss();
                continue;
            }
            const ELine line = gauge.GetMeasuredLine();
            offsets.Add((line.X - x) * normal.x + (line.Y - y) * normal.y);
            angles.Add(DegreesBetween(line.GetAngle(), degrees));
        }
    Print("line gauge", "offset, 0 to 170 deg", offsets);
    Print("line gauge", "angle, 0 to 170 deg", angles, "deg");
}

void MeasureCircleGauge()
{
    constexpr int kDiscsPerRadius = 20;
    Figure radii, centres;
    for (int radius = 15; radius <= 60; radius += 5)
    {
        Figure radiusErrors;
        const int size = 2 * radius + 40;
        for (int placement = 0; placement < kDiscsPerRadius; ++placement)
        {
            const double x = size / 2 + Uniform(-0.5, 0.5), y = size / 2 + Uniform(-0.5, 0.5);
            const EImageBW8 image = Render(size, size, Disc(x, y, radius));

            ECircleGauge gauge;
            const EPoint center = Near(x, y, 1.5);
            gauge.SetCircle(ECircle(center, static_cast<float>(2 * radius + Uniform(-3, 3))));
            gauge.Measure(&image);
            if (!gauge.IsMeasured())
            {
                radiusErrors.Miss();
                continue;
            }
            const ECircle circle = gauge.GetMeasuredCircle();
            radiusErrors.Add(circle.GetRadius() - radius);
            centres.Add(std::hypot(circle.X - x, circle.Y - y));
        }
        Print("circle gauge", "radius " + std::to_string(radius), radiusErrors);
        radii.Add(radiusErrors);
    }
    Print("circle gauge", "radius, 15 to 60", radii);
    Print("circle gauge", "centre (distance)", centres);
}

void MeasureWedgeGauge()
{
    constexpr int kRings = 100;
    Figure inner, outer, centres;
    for (int placement = 0; placement < kRings; ++placement)
    {
        const double innerRadius = Uniform(20, 40), outerRadius = innerRadius + Uniform(20, 35);
        const int size = static_cast<int>(2 * outerRadius) + 40;
        const double x = size / 2 + Uniform(-0.5, 0.5), y = size / 2 + Uniform(-0.5, 0.5);
        const EImageBW8 image = Render(size, size, Ring(x, y, innerRadius, outerRadius));

        EWedgeGauge gauge;
        const double nominalInner = innerRadius + Uniform(-2, 2), nominalOuter = outerRadius + Uniform(-2, 2);
        gauge.SetWedge(EWedge(Near(x, y, 1), static_cast<float>(2 * nominalOuter),
                              static_cast<float>(nominalInner - nominalOuter)));
        gauge.Measure(&image);
        if (!gauge.IsMeasured())
        {
            inner.Miss();
            continue;
        }
        const EWedge wedge = gauge.GetMeasuredWedge();
        inner.Add(wedge.GetInnerRadius() - innerRadius);
        outer.Add(wedge.GetOuterRadius() - outerRadius);
        centres.Add(std::hypot(wedge.X - x, wedge.Y - y));
    }
    Print("wedge gauge", "inner radius, full ring", inner);
    Print("wedge gauge", "outer radius, full ring", outer);
    Print("wedge gauge", "centre (distance)", centres);
}

void MeasureRectangleGauge()
{
    constexpr int kPlatesPerAngle = 20;
    Figure sizes, angles;
    for (int degrees = 0; degrees <= 40; degrees += 5)
        for (int placement = 0; placement < kPlatesPerAngle; ++placement)
        {
            const double sizeX = Uniform(110, 150), sizeY = Uniform(60, 90);
            constexpr int kSize = 200;
            const double x = kSize / 2 + Uniform(-0.5, 0.5), y = kSize / 2 + Uniform(-0.5, 0.5);
            const EImageBW8 image = Render(kSize, kSize, Plate(x, y, sizeX, sizeY, degrees));

            ERectangleGauge gauge;
            const EPoint center = Near(x, y, 1.5);
            const double nominalX = sizeX + Uniform(-3, 3), nominalY = sizeY + Uniform(-3, 3);
            gauge.SetRectangle(ERectangle(center, static_cast<float>(nominalX), static_cast<float>(nominalY),
                                          static_cast<float>(degrees + Uniform(-1, 1))));
            gauge.SetFilteringPasses(2);
            gauge.Measure(&image);
            if (!gauge.IsMeasured())
            {
                sizes.Miss();
                continue;
            }
            const ERectangle rectangle = gauge.GetMeasuredRectangle();
            sizes.Add(rectangle.GetSizeX() - sizeX);
            sizes.Add(rectangle.GetSizeY() - sizeY);
            angles.Add(DegreesBetween(rectangle.GetAngle(), degrees));
        }
    Print("rectangle gauge", "sizes, 0 to 40 deg", sizes);
    Print("rectangle gauge", "angle, 0 to 40 deg", angles, "deg");
}

} // namespace

int main()
{
    std::printf("%-22s %-24s %9s %8s %-3s %6s\n", "gauge", "figure", "mean", "worst", "", "count");
    MeasurePointGauges();
    MeasureLineGauge();
    MeasureCircleGauge();
    MeasureWedgeGauge();
    MeasureRectangleGauge();
    return numMissed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
