#include "qrcode/internal/locator/FinderRectangle.h"

#include "qrcode/internal/PlaneGeometry.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

// All in modules.
constexpr float kProbeOffsets[] = {-1.2f, -0.6f, 0, 0.6f, 1.2f};
constexpr float kProbeTolerance = 0.9f;
constexpr float kCoreReach = kCoreModules / 2.0f;

struct CoreEdge
{
    bool isVertical;
    float side;  ///< -1 before the centre, 1 beyond it.
    float angle; ///< From its last point to its first, in an upright pattern.
};

constexpr CoreEdge kCoreEdges[] = {
    {true, -1, 3 * kQuarterTurn}, {true, 1, 3 * kQuarterTurn}, {false, 1, kHalfTurn}, {false, -1, kHalfTurn}};

/// At most one for each probe, in their order.
class EdgePoints
{
public:
    void emplace_back(float x, float y) { m_points[m_count++] = EPoint(x, y); }
    std::span<const EPoint> All() const { return std::span(m_points).first(m_count); }

private:
    std::array<EPoint, std::size(kProbeOffsets)> m_points;
    size_t m_count = 0;
};

EdgePoints FindEdgePoints(const CoreEdge& edge, const FinderPattern& pattern, const FinderPatternDetector& detector)
{
    const EPoint module = pattern.ModuleSize();
    const bool rising = (edge.side > 0) != pattern.IsInverted();
    const float across = edge.side * kCoreReach;
    std::array<EPoint, std::size(kProbeOffsets)> probes;
    for (std::size_t i = 0; i < probes.size(); ++i)
        probes[i] = pattern.centre + (edge.isVertical ? EPoint(across * module.X, kProbeOffsets[i] * module.Y)
                                                      : EPoint(kProbeOffsets[i] * module.X, across * module.Y));
    // Small patterns put several probes on one scanned line, where they look up one place.
    std::array<std::optional<float>, std::size(kProbeOffsets)> found;
    if (edge.isVertical)
        detector.FindRowTransitions(probes, rising, kProbeTolerance * module.X, found);
    else
        detector.FindColumnTransitions(probes, rising, kProbeTolerance * module.Y, found);

    EdgePoints points;
    for (std::size_t i = 0; i < probes.size(); ++i)
        if (found[i])
        {
            if (edge.isVertical)
                points.emplace_back(*found[i], probes[i].Y);
            else
                points.emplace_back(probes[i].X, *found[i]);
        }
    return points;
}

/// The turns of the steps along the edges, one fewer on each edge than its points.
class EdgeAngles
{
public:
    void push_back(float angle) { m_angles[m_count++] = angle; }
    std::span<const float> All() const { return std::span(m_angles).first(m_count); }

private:
    std::array<float, std::size(kCoreEdges) * (std::size(kProbeOffsets) - 1)> m_angles;
    size_t m_count = 0;
};

/// Appends the turn of each step along an edge. A step past a corner of the core runs a quarter turn off the others,
/// and is brought back.
void EdgeRunAngles(std::span<const EPoint> points, float uprightAngle, EdgeAngles& angles)
{
    float sum = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const float reference = i > 0 ? sum / float(i) : RobustMean(angles.All());
        float angle = SegmentAngle(points[i], points[i + 1]) - uprightAngle;
        if (angle - reference > kQuarterTurn / 2)
            angle -= kQuarterTurn;
        if (angle - reference < -kQuarterTurn / 2)
            angle += kQuarterTurn;
        angles.push_back(angle);
        sum += angle;
    }
}

} // namespace

ERectangle RefineFinderPattern(const FinderPattern& pattern, const FinderPatternDetector& detector)
{
    EdgeAngles angles;
    for (const CoreEdge& edge : kCoreEdges)
        EdgeRunAngles(FindEdgePoints(edge, pattern, detector).All(), edge.angle, angles);

    const float angle = FoldAngleQuarter(RobustMean(angles.All())), sidePerChord = MaxAbsSinCos(angle);
    ERectangle rectangle(pattern.centre, pattern.sizeX * sidePerChord, pattern.sizeY * sidePerChord);
    rectangle.SetAngleRadians(angle);
    return rectangle;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
