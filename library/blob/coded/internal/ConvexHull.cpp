#include "blob/coded/internal/ConvexHull.h"

#include "core/EVector.h"

#include <Wm5ConvexHull2.h>

namespace Veltrane::Ambrix
{
namespace
{

/// Relative to the extent of the points: anything thinner counts as a line.
constexpr float kHullEpsilon = 1e-6f;

/// The ends of the rows along one side of an element, from the bottom up, without those that do not stand out from
/// their neighbours. On a straight edge Wild Magic would test each of them against each in rational arithmetic.
class OutlineSide
{
public:
    explicit OutlineSide(int outwards) : m_outwards(outwards) {}

    void Add(EPath point)
    {
        if (!m_points.empty() && m_points.back().Y == point.Y)
        {
            if ((point.X - m_points.back().X) * m_outwards <= 0)
                return;
            m_points.pop_back();
        }
        while (m_points.size() >= 2 && !StandsOut(m_points.end()[-2], m_points.back(), point))
            m_points.pop_back();
        m_points.push_back(point);
    }

    const std::vector<EPath>& Points() const { return m_points; }

private:
    bool StandsOut(EPath below, EPath point, EPath above) const
    {
        const int64_t turn =
            int64_t{point.X - below.X} * (below.Y - above.Y) - int64_t{above.X - below.X} * (below.Y - point.Y);
        return turn * m_outwards > 0;
    }

    int m_outwards;
    std::vector<EPath> m_points;
};

std::vector<Wm5::Vector2f> HullPoints(const RunChain& runs)
{
    OutlineSide left(-1), right(1);
    for (const ERun& run : runs)
    {
        left.Add({run.start, run.row});
        right.Add({run.end, run.row});
    }

    std::vector<Wm5::Vector2f> points;
    for (const OutlineSide* side : {&left, &right})
        for (const EPath& point : side->Points())
            points.emplace_back(static_cast<float>(point.X) + 0.5f, static_cast<float>(point.Y) + 0.5f);
    return points;
}

} // namespace

std::vector<EPoint> ConvexHullOfRuns(const RunChain& runs)
{
    std::vector<Wm5::Vector2f> points = HullPoints(runs);
    const auto pointAt = [&](int index) { return EPoint(points[index].X(), points[index].Y()); };

    // Plain floating-point predicates abort, or give a wrong hull, on large outlines.
    const Wm5::ConvexHull2f hull(static_cast<int>(points.size()), points.data(), kHullEpsilon, false,
                                 Wm5::Query::QT_FILTERED);
    if (hull.GetDimension() == 0)
        return {pointAt(0)};
    if (hull.GetDimension() == 1)
    {
        const std::unique_ptr<Wm5::ConvexHull1f> line(hull.GetConvexHull1());
        return {pointAt(line->GetIndices()[0]), pointAt(line->GetIndices()[1])};
    }

    std::vector<EPoint> vertices;
    for (int i = hull.GetNumSimplices() - 1; i >= 0; --i)
        vertices.push_back(pointAt(hull.GetIndices()[i]));
    return vertices;
}

} // namespace Veltrane::Ambrix
