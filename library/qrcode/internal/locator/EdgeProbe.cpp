#include "qrcode/internal/locator/EdgeProbe.h"

#include "core/Rounding.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// Beyond it a float no longer tells one pixel from the next, and the transition finds nothing.
constexpr int kMaxCoordinate = 1 << 24;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

/// 1 / unit, for the units of short searches from a table, which saves a division on the way to every sample.
double PerUnit(int64_t unit)
{
    static const std::array table = [] {
        std::array<double, 128> all{};
        for (size_t k = 1; k < all.size(); ++k)
            all[k] = 1.0 / static_cast<double>(k);
        return all;
    }();
    return unit < std::ssize(table) ? table[unit] : 1.0 / static_cast<double>(unit);
}

} // namespace

EdgeProbe::EdgeProbe(const EROIBW8& roi)
    : m_roi(roi), m_origin(static_cast<float>(roi.GetTotalOrgX()), static_cast<float>(roi.GetTotalOrgY())),
      m_image(*roi.GetTopParent()), m_fromRadians(Zarn::FromRadians(1)), m_toRadians(Zarn::ToRadians(1))
{
    m_transition.SetTransitionChoice(ETransitionChoice_LargestAmplitude);
    SetRising(true);
}

void EdgeProbe::SetRising(bool rising)
{
    m_rising = rising;
    m_transition.SetTransitionType(rising ? ETransitionType_Bw : ETransitionType_Wb);
}

std::optional<EPoint> EdgeProbe::Measure(const EPoint& from, const EPoint& to)
{
    const std::optional<DeviceSegment> quick = QuickSearchEnds(from, to);
    const DeviceSegment ends = quick ? *quick : SearchEnds(ELine(from, to));
    if (LiesInside(ends))
    {
        const std::optional<double> share = FindInside(ends);
        if (!share)
            return std::nullopt;
        const auto between = [&](double start, double end) {
            return static_cast<float>(start + *share * (end - start));
        };
        return EPoint(between(ends.x0, ends.x1), between(ends.y0, ends.y1)) - m_origin;
    }

    m_transition.Measure(&m_roi, ends.x0, ends.y0, ends.x1, ends.y1);
    if (!m_transition.HasValidPoint())
        return std::nullopt;
    return m_transition.GetMeasuredPoint() - m_origin;
}

DeviceSegment EdgeProbe::SearchEnds(const ELine& search) const
{
    // A gauge stores its angle in radians from the current unit, and its segment reaches half its length to either
    // side of the centre, as ELine::GetPoint gives them.
    const EPoint centre = search + m_origin;
    const float angle = EFrame::FoldAngle(search.GetAngleRadians()) * m_fromRadians * m_toRadians;
    const double cosine = std::cos(double{angle}), sine = std::sin(double{angle}), reach = search.GetHalfLength();
    const auto end = [&](double distance) {
        return DevicePoint{RoundToNearest(static_cast<float>(centre.X + distance * cosine)),
                           RoundToNearest(static_cast<float>(centre.Y + distance * sine))};
    };
    const DevicePoint start = end(-reach), stop = end(reach);
    return {start.x, start.y, stop.x, stop.y};
}

// A gauge places the ends of its search half its length to either side of the centre, at cos and sin of an angle that
// is rounded to a float from the arc tangent of the step, and then through the current angle unit and back: some 6e-7
// radians from the step's own direction, at most. Its half length is half the step's length, rounded to a float. So
// each end lies within 1e-5 of the half length, and a float's rounding, of the end of the step itself, and rounds to
// the same pixel unless it lies that near a half pixel.
std::optional<DeviceSegment> EdgeProbe::QuickSearchEnds(const EPoint& from, const EPoint& to) const
{
    constexpr double kAngleError = 1e-5, kFloatError = 0x1p-22;
    const EPoint step = to - from, centre = from.Middle(to) + m_origin;
    const double halfX = 0.5 * step.X, halfY = 0.5 * step.Y;
    const double reach = std::abs(halfX) + std::abs(halfY); // Not less than the half length.
    const double ends[] = {centre.X - halfX, centre.Y - halfY, centre.X + halfX, centre.Y + halfY};
    std::array<int, 4> pixels;
    for (size_t k = 0; k < std::size(ends); ++k)
    {
        // Far out a float does not hold the half pixels apart. An end that lies nearer a half pixel than the margin
        // is refused, so the machine's own rounding, to even at a half, finds the pixel of every end that is kept.
        const double end = ends[k], margin = kAngleError * reach + kFloatError * (std::abs(end) + reach);
        if (!(std::abs(end) < 0x1p21))
            return std::nullopt;
        pixels[k] = static_cast<int>(std::lrint(end));
        if (0.5 - std::abs(end - pixels[k]) <= margin)
            return std::nullopt;
    }
    return DeviceSegment{pixels[0], pixels[1], pixels[2], pixels[3]};
}

bool EdgeProbe::LiesInside(DeviceSegment ends) const
{
    const auto [x0, y0, x1, y1] = ends;
    const int64_t steps = std::max(std::abs(int64_t{x1} - x0), std::abs(int64_t{y1} - y0));
    // The transition also reads the next pixel across the segment, whichever axis that is.
    return !m_image.IsEmpty() && std::min({x0, y0, x1, y1}) >= 0 && std::max(x0, x1) <= m_image.width - 2 &&
           std::max(y0, y1) <= m_image.height - 2 && std::max({x0, y0, x1, y1}) <= kMaxCoordinate && steps > 0 &&
           steps < ETransition::kMaxSearchLength;
}

std::optional<double> EdgeProbe::FindInside(DeviceSegment ends)
{
    const size_t count = std::max(std::abs(ends.x1 - ends.x0), std::abs(ends.y1 - ends.y0)) + size_t{1};
    std::optional<float> centre;
    if (count < kShortProfile)
    {
        // Searches across a pattern are a few modules long: their samples stay on the stack, and their slopes beyond
        // the threshold fit in one word.
        centre = FindShort(ends, static_cast<int>(count));
    }
    else
    {
        m_longProfile.resize(count);
        m_longSlopes.resize(count);
        SampleInside(ends, m_longProfile);
        Differentiate(m_longProfile, m_longSlopes);
        centre = FindStrongestRun(m_longSlopes);
    }
    if (!centre)
        return std::nullopt;
    return *centre / static_cast<double>(count - 1);
}

// As the transition samples one pixel's thickness: at each whole step of the longer axis, the grey level at the
// segment's exact place across, interpolated between the two pixels it falls between. Places across are counted in
// units of 1 / (2 steps). Inside the image no sample is clipped or repeated.
class EdgeProbe::ProfileSampler
{
public:
    ProfileSampler(const PixelHandling::PixelView& image, DeviceSegment ends) : m_pixels(image.pixels)
    {
        struct Axis
        {
            int start, delta;
            ptrdiff_t stride;
        };
        Axis major{ends.x0, ends.x1 - ends.x0, 1}, minor{ends.y0, ends.y1 - ends.y0, image.pitch};
        if (std::abs(major.delta) < std::abs(minor.delta))
            std::swap(major, minor);
        m_unit = 2 * int64_t{std::abs(major.delta)};
        m_shareStep = 2 * int64_t{minor.delta};
        m_along = Sign(major.delta) * major.stride;
        m_across = minor.stride;
        m_perUnit = PerUnit(m_unit);
        m_at = major.start * major.stride + minor.start * minor.stride;
    }

    int32_t Next()
    {
        const double near = m_pixels[m_at], far = m_pixels[m_at + m_across];
        const auto sample = static_cast<int32_t>(
            static_cast<uint32_t>(near + (far - near) * (static_cast<double>(m_share) * m_perUnit) + 0.5));
        // Across to the next pixel, or back to the one before, without a branch that noise would mislead.
        m_share += m_shareStep;
        const int wrap = (m_share >= m_unit) - (m_share < 0);
        m_share -= wrap * m_unit;
        m_at += m_along + wrap * m_across;
        return sample;
    }

private:
    const uint8_t* m_pixels;
    int64_t m_unit, m_shareStep, m_share = 0;
    ptrdiff_t m_along, m_across, m_at;
    double m_perUnit;
};

void EdgeProbe::SampleInside(DeviceSegment ends, std::span<int32_t> profile) const
{
    ProfileSampler sampler(m_image, ends);
    for (int32_t& sample : profile)
        sample = sampler.Next();
}

/// Central differences, and one-sided ones at both ends, in the sense of the edge sought.
void EdgeProbe::Differentiate(std::span<const int32_t> profile, std::span<int32_t> slopes) const
{
    const int32_t sense = m_rising ? 1 : -1;
    const size_t last = profile.size() - 1;
    for (size_t k = 1; k < last; ++k)
        slopes[k] = sense * (profile[k + 1] - profile[k - 1]);
    slopes[0] = sense * (profile[1] - profile[0]);
    slopes[last] = sense * (profile[last] - profile[last - 1]);
}

// As the transition finds its peaks: each run of slopes beyond the threshold, that does not touch an end of the
// profile and rises far enough beyond it, is a peak at its centroid; among the largest the last one wins. A falling
// edge is found as a rising one on the negated slopes: every sum is then exactly the negated one, and the centroid
// the same.
class EdgeProbe::StrongestRun
{
public:
    explicit StrongestRun(const ETransition& transition)
        : m_threshold(transition.GetThreshold()), m_minAmplitude(transition.GetMinAmplitude()),
          m_minArea(transition.GetMinArea())
    {
    }

    bool IsBeyond(int32_t slope) const { return slope > m_threshold; }

    /// Slopes from start to end, beyond the threshold.
    void Weigh(std::span<const int32_t> slopes, int start, int end)
    {
        double extreme = 0, area = 0, moment = 0;
        for (int k = start; k < end; ++k)
        {
            const auto excess = static_cast<double>(slopes[k] - m_threshold);
            extreme = std::max(extreme, excess);
            area += excess;
            moment += (k - start) * excess;
        }
        const int64_t amplitude = TruncateToInt(extreme);
        if (extreme >= m_minAmplitude && area >= m_minArea && (!m_found || amplitude >= m_amplitude))
        {
            m_found = true;
            m_start = start;
            m_area = area;
            m_moment = moment;
            m_amplitude = amplitude;
        }
    }

    std::optional<float> Centre() const
    {
        return m_found ? std::optional(static_cast<float>(m_start + m_moment / m_area)) : std::nullopt;
    }

private:
    int64_t m_threshold;
    double m_minAmplitude, m_minArea;
    bool m_found = false;
    int m_start = 0;
    double m_area = 0, m_moment = 0;
    int64_t m_amplitude = 0;
};

// The samples, their slopes and which of those lie beyond the threshold in one pass, the slopes at the ends, which
// are one-sided, last.
std::optional<float> EdgeProbe::FindShort(DeviceSegment ends, int count) const
{
    StrongestRun strongest(m_transition);
    const int32_t sense = m_rising ? 1 : -1;
    ProfileSampler sampler(m_image, ends);
    std::array<int32_t, kShortProfile> slopeStore;
    const std::span<int32_t> slopes = std::span(slopeStore).first(count);
    const int32_t first = sampler.Next();
    int32_t before = first, previous = sampler.Next();
    const int32_t second = previous;
    uint64_t beyondBits = 0;
    for (int k = 2; k < count; ++k)
    {
        const int32_t sample = sampler.Next();
        slopes[k - 1] = sense * (sample - before);
        beyondBits |= uint64_t{strongest.IsBeyond(slopes[k - 1])} << (k - 1);
        before = previous;
        previous = sample;
    }
    slopes[0] = sense * (second - first);
    slopes[count - 1] = sense * (previous - before);
    beyondBits |= uint64_t{strongest.IsBeyond(slopes[0])} | uint64_t{strongest.IsBeyond(slopes[count - 1])}
                                                                << (count - 1);

    // Without the run that touches the start: on noise a branch for each slope would mostly guess wrong.
    beyondBits &= beyondBits + 1;
    while (beyondBits != 0)
    {
        const int start = std::countr_zero(beyondBits), end = start + std::countr_one(beyondBits >> start);
        if (end == count)
            break;
        strongest.Weigh(slopes, start, end);
        beyondBits &= ~uint64_t{0} << end;
    }
    return strongest.Centre();
}

std::optional<float> EdgeProbe::FindStrongestRun(std::span<const int32_t> slopes) const
{
    StrongestRun strongest(m_transition);
    const int count = static_cast<int>(slopes.size());
    for (int end = 0; end < count;)
    {
        const int start = end++;
        const bool inRun = strongest.IsBeyond(slopes[start]);
        while (end < count && strongest.IsBeyond(slopes[end]) == inRun)
            ++end;
        if (inRun && start > 0 && end < count)
            strongest.Weigh(slopes, start, end);
    }
    return strongest.Centre();
}

} // namespace Veltrane::Ambrix::ZarnQRCode
