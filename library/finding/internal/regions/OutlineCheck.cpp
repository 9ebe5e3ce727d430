#include "finding/internal/regions/OutlineCheck.h"

#include "core/Rounding.h"

#include <algorithm>
#include <deque>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// Along the list of gauges.
constexpr int kForward = 1, kBackward = -1;

/// What one chain gauge found.
struct Reading
{
    EPoint point;           ///< The edge, or the gauge's centre if there is none.
    float offset = FLT_MAX; ///< From the centre to the edge, positive on the dark side.
    bool isFlagged = false; ///< The edges around here are off the outline.

    bool HasValidPoint() const { return offset != FLT_MAX; }
};

/// The readings of all chain gauges at one position.
class OutlineCheck
{
public:
    OutlineCheck(const OutlineModel& outline, const EROIBW8& image, const EPoint& position, float contrast,
                 GaugeLevels levels);

    float OffsetConsistency() const;
    float FlaggedChainLength() const;

    /// Follows the edges on from where they leave the outline, and from the ends of chains that they turn away at.
    float ExtraEdgeLength() const;

private:
    int Count() const { return static_cast<int>(m_gauges.size()); }
    EPoint CenterOf(int gauge) const { return m_gauges[gauge].center + m_position; }

    /// The other index may lie outside the list.
    bool AreOnOneChain(int gauge, int other) const
    {
        return other >= 0 && other < Count() && m_outline.ChainGaugeChain[other] == m_outline.ChainGaugeChain[gauge];
    }

    EPoint ChooseReference(GaugeProbe& probe, int gauge, float contrast) const;
    Reading ReadNear(GaugeProbe& probe, int gauge, const EPoint& reference) const;
    float WindowMeanOffset(int gauge) const;

    bool DirectionDeviates(int gauge, int direction) const;
    std::vector<int> FindTraceOrigins(int direction) const;
    bool IsInPattern(const EPoint& inPattern, int margin) const;
    void TraceFromRun(int origin, int direction, float& length) const;
    void TraceExtraEdge(int gauge, int direction, float& length) const;

    const OutlineModel& m_outline;
    const std::vector<GaugePlace>& m_gauges;
    const EROIBW8& m_image;
    EPoint m_position;
    GaugeLevels m_levels;
    int m_thickness;
    float m_tolerance;
    std::vector<Reading> m_readings;
};

OutlineCheck::OutlineCheck(const OutlineModel& outline, const EROIBW8& image, const EPoint& position, float contrast,
                           GaugeLevels levels)
    : m_outline(outline), m_gauges(outline.ChainGauges), m_image(image), m_position(position), m_levels(levels),
      m_thickness(outline.Thickness), m_tolerance(outline.ChainGaugeSize().tolerance)
{
    GaugeProbe probe(image, outline.ChainGaugeSize(), levels);
    EPoint reference = ChooseReference(probe, 0, contrast);
    for (int gauge = 0; gauge < Count(); ++gauge)
    {
        const Reading& reading = m_readings.emplace_back(ReadNear(probe, gauge, reference));
        const bool isBeforeNextChain = gauge + 1 < Count() && !AreOnOneChain(gauge, gauge + 1);
        if (reading.HasValidPoint())
            reference = isBeforeNextChain ? ChooseReference(probe, gauge + 1, contrast) : reading.point;
    }
    for (int gauge = 0; gauge < Count(); ++gauge)
        m_readings[gauge].isFlagged = WindowMeanOffset(gauge) >= static_cast<float>(m_thickness);
}

/// The edge that a chain starts on: near and strong.
EPoint OutlineCheck::ChooseReference(GaugeProbe& probe, int gauge, float contrast) const
{
    const EPoint center = CenterOf(gauge);
    EPoint reference = center;
    float best = -1;
    for (int index = 0, count = probe.Measure(center, m_gauges[gauge].angle); index < count; ++index)
    {
        const EPoint point = probe.GetMeasuredPoint(index);
        const float nearness = 1 - point.Distance(center) / m_tolerance;
        const float merit = (nearness + static_cast<float>(probe.GetMeasuredPeak(index).area) / (2 * contrast)) / 2;
        if (merit > best)
        {
            best = merit;
            reference = point;
        }
    }
    return reference;
}

/// A later edge replaces an earlier one if it is nearer to the reference than that is to the gauge's centre.
Reading OutlineCheck::ReadNear(GaugeProbe& probe, int gauge, const EPoint& reference) const
{
    const EPoint center = CenterOf(gauge);
    Reading reading{center};
    for (int index = 0, count = probe.Measure(center, m_gauges[gauge].angle); index < count; ++index)
    {
        const EPoint point = probe.GetMeasuredPoint(index);
        if (point.Distance(reference) < std::abs(reading.offset))
            reading = {point,
                       point.Distance(center) * (probe.GetMeasuredPeak(index).center > m_tolerance ? -1.0f : 1.0f)};
    }
    return reading;
}

float OutlineCheck::OffsetConsistency() const
{
    const auto thickness = static_cast<float>(m_thickness);
    float sum = 0;
    int count = 0;
    for (const Reading& reading : m_readings)
    {
        if (std::abs(reading.offset) > thickness)
            continue;
        const float share = reading.offset / (3 * thickness);
        sum += 1 - 2 * share * share;
        ++count;
    }
    return count == 0 ? 1 : sum / static_cast<float>(count);
}

/// The mean size of the offsets around a gauge, where a missing edge counts as the whole tolerance. Beyond the ends of
/// the chain, the offsets go on along the line through the window's first and last.
float OutlineCheck::WindowMeanOffset(int gauge) const
{
    const int reach = m_thickness / 2;
    int first = gauge, last = gauge;
    while (gauge - first < reach && AreOnOneChain(gauge, first - 1))
        --first;
    while (last - gauge < reach && AreOnOneChain(gauge, last + 1))
        ++last;

    const auto offsetOf = [&](int index) { return std::min(m_readings[index].offset, m_tolerance); };
    float sum = 0;
    for (int index = first; index <= last; ++index)
        sum += std::abs(offsetOf(index));

    if (first != last)
    {
        const float slope = (offsetOf(last) - offsetOf(first)) / static_cast<float>(last - first);
        const auto sumBeyond = [](float end, float step, int missing) {
            const auto count = static_cast<float>(missing);
            return std::abs(count * end + step * count * (count + 1) / 2);
        };
        sum += sumBeyond(offsetOf(first), -slope, reach - (gauge - first)) +
               sumBeyond(offsetOf(last), slope, reach - (last - gauge));
    }
    return sum / static_cast<float>(2 * reach + 1);
}

float OutlineCheck::FlaggedChainLength() const
{
    constexpr float kUsualSpacing = 2;
    float length = 0;
    for (int gauge = 0; gauge < Count(); ++gauge)
        if (m_readings[gauge].isFlagged)
            length += AreOnOneChain(gauge, gauge - 1) ? m_gauges[gauge].center.Distance(m_gauges[gauge - 1].center)
                                                      : kUsualSpacing;
    return length;
}

/// True if the edges turn away from the outline by more than 30 degrees within the next few gauges.
bool OutlineCheck::DirectionDeviates(int gauge, int direction) const
{
    int end = gauge;
    while (std::abs(end - gauge) < m_thickness / 2 && AreOnOneChain(gauge, end + direction))
        end += direction;

    const float measured = (m_readings[end].point - m_readings[gauge].point).Angle();
    const float learnt = (m_gauges[end].center - m_gauges[gauge].center).Angle();
    return std::cos(measured - learnt) < std::cos(kHalfTurn / 6);
}

/// The gauges at which, going in a direction, a flagged run begins inside its chain; then the deviating ends of chains.
std::vector<int> OutlineCheck::FindTraceOrigins(int direction) const
{
    std::vector<int> origins;
    for (int gauge = 0; gauge < Count(); ++gauge)
        if (m_readings[gauge].isFlagged && AreOnOneChain(gauge, gauge - direction) &&
            !m_readings[gauge - direction].isFlagged)
            origins.push_back(gauge);

    // Where the last gauge is a chain of its own, the end of the chain before it is not looked at.
    for (int gauge = 0; gauge < Count(); ++gauge)
        if (!AreOnOneChain(gauge, gauge + direction) && gauge + direction != Count() - 1 &&
            !m_readings[gauge].isFlagged && DirectionDeviates(gauge, -direction))
            origins.push_back(gauge);
    return origins;
}

bool OutlineCheck::IsInPattern(const EPoint& inPattern, int margin) const
{
    const auto isWithin = [margin](double position, int size) {
        return position >= margin && position < size - margin;
    };
    return isWithin(inPattern.X, m_outline.BoundaryImage.GetWidth()) &&
           isWithin(inPattern.Y, m_outline.BoundaryImage.GetHeight());
}

/// Starts at the last edge before the origin that lies in the pattern.
void OutlineCheck::TraceFromRun(int origin, int direction, float& length) const
{
    for (int gauge = origin - direction; gauge >= 0 && gauge < Count(); gauge -= direction)
    {
        const EPoint exact = m_readings[gauge].point - m_position, rounded(std::round(exact.X), std::round(exact.Y));
        if (m_readings[gauge].HasValidPoint() && IsInPattern(gauge == origin - direction ? exact : rounded, 0))
            return TraceExtraEdge(gauge, direction, length);
    }
}

/// The mean direction in which a path, whose newest point comes first, has moved; none if it ever stood still.
std::optional<EPoint> HeadingOf(const std::deque<EPoint>& path)
{
    EPoint sum;
    for (size_t index = 1; index < path.size(); ++index)
    {
        const EPoint step = path[index - 1] - path[index];
        if (step.Norm() == 0)
            return {};
        sum = sum + step / step.Norm();
    }
    return sum.Norm() > 0 ? std::optional(sum / sum.Norm()) : std::nullopt;
}

/// Steps along the edge with one gauge, and adds the length that lies away from every learnt boundary.
void OutlineCheck::TraceExtraEdge(int gauge, int direction, float& length) const
{
    constexpr float kStepLength = 2, kLongestShare = 0.5f;
    const int half = m_thickness / 2, farFromBoundary = m_thickness - half;

    // Going backward, it takes a run-up.
    int start = gauge;
    while (direction == kBackward && start - gauge <= m_thickness && AreOnOneChain(gauge, start + half))
        ++start;
    std::deque<EPoint> path;
    for (int index = start - direction;
         std::ssize(path) < m_thickness && AreOnOneChain(gauge, index) && m_readings[index].HasValidPoint();
         index -= direction)
        path.push_back(m_readings[index].point);

    GaugeProbe probe(m_image, {static_cast<float>(m_thickness), m_outline.ChainGaugeSize().thickness}, m_levels);
    float angle = m_gauges[std::clamp(start - direction, 0, Count() - 1)].angle;
    int misses = 0;
    while (const std::optional<EPoint> heading = HeadingOf(path))
    {
        // The gauge stays across the path, and keeps its side.
        const float across = heading->Angle() + kQuarterTurn;
        angle = std::cos(angle - across) > 0 ? across : across - kHalfTurn;
        if (probe.Measure(path.front() + *heading * kStepLength, angle) == 0)
            return;
        const EPoint point = probe.GetMeasuredPoint(0), inPattern = point - m_position;
        if (!IsInPattern(inPattern, half))
            return;

        const bool isExtra =
            m_outline.BoundaryImage.GetPixel(RoundToNearest(inPattern.X), RoundToNearest(inPattern.Y)).Value >
            farFromBoundary;
        length += isExtra ? point.Distance(path.front()) : 0;
        misses = isExtra ? 0 : misses + 1;
        if (misses > 2 * m_thickness || length > kLongestShare * m_outline.TotalChainLength)
            return;

        path.push_front(point);
        if (std::ssize(path) > m_thickness)
            path.pop_back();
    }
}

float OutlineCheck::ExtraEdgeLength() const
{
    float length = 0;
    for (const int direction : {kForward, kBackward})
        for (const int origin : FindTraceOrigins(direction))
            TraceFromRun(origin, direction, length);
    return length;
}

} // namespace

OutlineMeasures EvaluateChainGauges(const OutlineModel& outline, const EROIBW8& image, const EPoint& position,
                                    float contrast, GaugeLevels levels)
{
    if (outline.ChainGauges.empty())
        return {};
    const OutlineCheck check(outline, image, position, contrast, levels);
    return {check.OffsetConsistency(), check.FlaggedChainLength() / outline.TotalChainLength,
            check.ExtraEdgeLength() / outline.TotalChainLength};
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals
