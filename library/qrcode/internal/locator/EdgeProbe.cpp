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

/// 1 / unit for the units of short searches, which saves a division on the way to every sample.
constexpr std::array kPerUnit = [] {
    std::array<double, 128> all{};
    for (size_t k = 1; k < all.size(); ++k)
        all[k] = 1.0 / static_cast<double>(k);
    return all;
}();

double PerUnit(int unit)
{
    return unit < std::ssize(kPerUnit) ? kPerUnit[static_cast<size_t>(unit)] : 1.0 / static_cast<double>(unit);
}

// As the transition samples one pixel's thickness: at each whole step of the longer axis, the grey level at the
// segment's exact place across, interpolated between the two pixels it falls between. Places across are counted in
// units of 1 / (2 steps). Inside the image no sample is clipped or repeated.
int32_t Interpolate(double near, double far, double share)
{
    return static_cast<int32_t>(static_cast<uint32_t>(near + (far - near) * share + 0.5));
}

/// Where each sample of a segment lies, from its first pixel on, in an image with rows that far apart.
class ProfileSampler
{
public:
    ProfileSampler(DeviceSegment ends, ptrdiff_t pitch)
    {
        const int dx = ends.x1 - ends.x0, dy = ends.y1 - ends.y0;
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const int major = alongX ? dx : dy, minor = alongX ? dy : dx;
        m_across = alongX ? pitch : 1;
        m_along = Sign(major) * (alongX ? 1 : pitch);
        m_unit = 2 * std::abs(major);
        m_shareStep = 2 * minor;
        // A place that leaves the unit leaves it on the side that the segment runs to across.
        m_wrap = minor < 0 ? -m_unit : m_unit;
        m_alongAndAcross = m_along + (minor < 0 ? -m_across : m_across);
        m_perUnit = PerUnit(m_unit);
    }

    /// From the first pixel to the pixel before the sample across, and from that one to the pixel after it.
    ptrdiff_t Offset() const { return m_offset; }
    ptrdiff_t Across() const { return m_across; }

    /// Of the way from the one pixel to the other.
    double Share() const { return static_cast<double>(m_share) * m_perUnit; }

    /// On to the next pixel across or the one before, without a branch that noise would mislead.
    void Step()
    {
        m_share += m_shareStep;
        const bool wraps = static_cast<unsigned>(m_share) >= static_cast<unsigned>(m_unit);
        m_share -= wraps ? m_wrap : 0;
        m_offset += wraps ? m_alongAndAcross : m_along;
    }

private:
    int m_unit, m_shareStep, m_wrap, m_share = 0;
    ptrdiff_t m_across, m_along, m_alongAndAcross, m_offset = 0;
    double m_perUnit;
};

// The pixels between which a gauge would search, without its angle, where no end lies near enough to a border
// between two pixels for the angle's rounding to tell. A gauge places the ends of its search half its length to either
// side of the centre, at cos and sin of an angle that is rounded to a float from the arc tangent of the step, and then
// through the current angle unit and back: some 6e-7 radians from the step's own direction, at most. Its half length is
// half the step's length, rounded to a float. So each end lies within 1e-5 of the half length, and a float's rounding,
// of the end of the step itself, and rounds to the same pixel unless it lies that near a half pixel. The margin is the
// one of the end farthest out, for all four.
bool QuickSearchEnds(PlanePoint from, PlanePoint to, PlanePoint origin, DeviceSegment& ends)
{
    constexpr double kAngleError = 1e-5, kFloatError = 0x1p-22;
    const PlanePoint step = to - from, centre = (from + to) * 0.5f + origin;
    const double halfX = 0.5 * step.X, halfY = 0.5 * step.Y;
    const double reach = std::abs(halfX) + std::abs(halfY); // Not less than the half length.
    const std::array<double, 4> exact = {centre.X - halfX, centre.Y - halfY, centre.X + halfX, centre.Y + halfY};
    const double farthest =
        std::max(std::max(std::abs(exact[0]), std::abs(exact[1])), std::max(std::abs(exact[2]), std::abs(exact[3])));
    // Far out a float does not hold the half pixels apart.
    if (!(farthest < 0x1p21))
        return false;
    // An end that lies nearer a half pixel than the margin is refused, so the machine's own rounding, to even at a
    // half, finds the pixel of every end that is kept.
    const double reachable = 0.5 - (kAngleError * reach + kFloatError * (farthest + reach));
    std::array<int, 4> pixels;
    bool clear = true;
    for (size_t k = 0; k < exact.size(); ++k)
    {
        pixels[k] = static_cast<int>(std::lrint(exact[k]));
        clear &= std::abs(exact[k] - pixels[k]) < reachable;
    }
    ends = {pixels[0], pixels[1], pixels[2], pixels[3]};
    return clear;
}

/// A search that lies inside the image and has fewer than EdgeProbe::kShortProfile samples, with the places of its
/// samples.
struct ShortSearch
{
    const uint8_t* origin; ///< Its first pixel.
    const int32_t* offsets;
    const double* shares;
    ptrdiff_t across;
    int count;
};

// Where the strongest run of slopes of one sense lies, in samples from the start. The samples, their slopes and
// which of those lie beyond the threshold come in one pass. The one-sided slopes at the ends only tell whether a run
// touches an end, which drops it. Among the runs left, the strongest is the last one that holds the greatest slope of
// them all, and only that one is weighed.
template <int32_t kSense>
std::optional<float> FindShortRun(const ShortSearch& search, const ETransition& transition)
{
    const auto sampleAt = [&](int k) {
        const uint8_t* pixel = search.origin + search.offsets[k];
        return Interpolate(pixel[0], pixel[search.across], search.shares[k]);
    };
    constexpr int32_t sense = kSense;
    const auto threshold = static_cast<int32_t>(transition.GetThreshold());
    const int count = search.count;
    std::array<int32_t, EdgeProbe::kShortProfile> slopes;
    const int32_t first = sampleAt(0);
    int32_t before = first, previous = sampleAt(1);
    const int32_t second = previous;
    const int last = count - 1;
    uint64_t beyond = 0;
    for (int k = 1; k < last; ++k)
    {
        const int32_t sample = sampleAt(k + 1), slope = sense * (sample - before);
        slopes[k] = slope;
        beyond |= uint64_t{slope > threshold} << k;
        before = previous;
        previous = sample;
    }
    // Without the run that touches the start, and without the one that touches the end. The runs left lie between
    // the first slope and the last one that are not beyond, and any other slope there lies below them.
    beyond |= uint64_t{sense * (second - first) > threshold};
    const int low = std::max(1, std::countr_one(beyond));
    beyond &= beyond + 1;
    const bool toEnd = sense * (previous - before) > threshold;
    const int high = toEnd ? std::bit_width(~beyond & ((uint64_t{1} << last) - 1)) - 1 : last - 1;
    beyond &= (uint64_t{1} << (high + 1)) - 1;
    if (beyond == 0)
        return std::nullopt;

    // The last of the greatest.
    int32_t greatest = slopes[low];
    int at = low;
    for (int k = low + 1; k <= high; ++k)
        if (slopes[k] >= greatest)
        {
            greatest = slopes[k];
            at = k;
        }
    if (greatest - threshold < static_cast<int64_t>(transition.GetMinAmplitude()))
        return std::nullopt;

    const int start = std::bit_width(~beyond & ((uint64_t{1} << at) - 1)), end = at + std::countr_one(beyond >> at);
    int32_t area = 0, moment = 0; // Of at most 62 slopes of at most 255 each.
    for (int k = start; k < end; ++k)
    {
        const int32_t excess = slopes[k] - threshold;
        area += excess;
        moment += (k - start) * excess;
    }
    // Under the gauge's settings the area never decides: a run that rises far enough has at least that area.
    if (area < static_cast<int64_t>(transition.GetMinArea()))
        return std::nullopt;
    return static_cast<float>(start + static_cast<double>(moment) / static_cast<double>(area));
}

} // namespace

EdgeProbe::EdgeProbe(const EROIBW8& roi)
    : m_roi(roi), m_origin(static_cast<float>(roi.GetTotalOrgX()), static_cast<float>(roi.GetTotalOrgY())),
      m_image(*roi.GetTopParent()), m_fromRadians(Zarn::FromRadians(1)), m_toRadians(Zarn::ToRadians(1)),
      m_tracks(m_image.pitch)
{
    if (!m_image.IsEmpty())
    {
        // Beyond kMaxCoordinate the transition finds nothing, and the search is left to it.
        m_insideColumns = static_cast<unsigned>(std::min(m_image.width - 1, kMaxCoordinate + 1));
        m_insideRows = static_cast<unsigned>(std::min(m_image.height - 1, kMaxCoordinate + 1));
    }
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
    const std::optional<PlanePoint> point = Measure(PlanePoint(from), PlanePoint(to));
    return point ? std::optional(point->ToEPoint()) : std::nullopt;
}

std::optional<PlanePoint> EdgeProbe::Measure(PlanePoint from, PlanePoint to)
{
    DeviceSegment ends;
    if (!QuickSearchEnds(from, to, m_origin, ends)) [[unlikely]]
        ends = SearchEnds(from, to);
    if (!LiesInside(ends)) [[unlikely]]
        return MeasureAtBorder(ends);

    const int count = std::max(std::abs(ends.x1 - ends.x0), std::abs(ends.y1 - ends.y0)) + 1;
    std::optional<float> centre;
    if (count < kShortProfile)
    {
        const ShortTracks::Track track = m_tracks.Get(ends.x1 - ends.x0, ends.y1 - ends.y0);
        const ShortSearch search{m_image.pixels + ptrdiff_t{ends.y0} * m_image.pitch + ends.x0, track.offsets,
                                 track.shares, track.across, count};
        centre = m_rising ? FindShortRun<1>(search, m_transition) : FindShortRun<-1>(search, m_transition);
    }
    else
        centre = FindLong(ends, count);
    if (!centre)
        return std::nullopt;
    const double share = *centre / static_cast<double>(count - 1);
    const auto between = [&](double start, double end) { return static_cast<float>(start + share * (end - start)); };
    return PlanePoint(between(ends.x0, ends.x1), between(ends.y0, ends.y1)) - m_origin;
}

std::optional<PlanePoint> EdgeProbe::MeasureAtBorder(DeviceSegment ends)
{
    m_transition.Measure(&m_roi, ends.x0, ends.y0, ends.x1, ends.y1);
    if (!m_transition.HasValidPoint())
        return std::nullopt;
    return PlanePoint(m_transition.GetMeasuredPoint()) - m_origin;
}

DeviceSegment EdgeProbe::SearchEnds(PlanePoint from, PlanePoint to) const
{
    const ELine search(from.ToEPoint(), to.ToEPoint());
    // A gauge stores its angle in radians from the current unit, and its segment reaches half its length to either
    // side of the centre, as ELine::GetPoint gives them.
    const EPoint centre = search + m_origin.ToEPoint();
    const float angle = EFrame::FoldAngle(search.GetAngleRadians()) * m_fromRadians * m_toRadians;
    const double cosine = std::cos(double{angle}), sine = std::sin(double{angle}), reach = search.GetHalfLength();
    const auto end = [&](double distance) {
        return DevicePoint{RoundToNearest(static_cast<float>(centre.X + distance * cosine)),
                           RoundToNearest(static_cast<float>(centre.Y + distance * sine))};
    };
    const DevicePoint start = end(-reach), stop = end(reach);
    return {start.x, start.y, stop.x, stop.y};
}

bool EdgeProbe::LiesInside(DeviceSegment ends) const
{
    const auto [x0, y0, x1, y1] = ends;
    // The transition also reads the next pixel across the segment, whichever axis that is. A negative coordinate
    // turns into a large unsigned one.
    const auto within = [](int value, unsigned count) { return static_cast<unsigned>(value) < count; };
    if (!within(x0, m_insideColumns) || !within(x1, m_insideColumns) || !within(y0, m_insideRows) ||
        !within(y1, m_insideRows))
        return false;
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    return steps > 0 && steps < ETransition::kMaxSearchLength;
}

std::optional<float> EdgeProbe::FindLong(DeviceSegment ends, int count)
{
    m_longProfile.resize(static_cast<size_t>(count));
    m_longSlopes.resize(static_cast<size_t>(count));
    const uint8_t* start = m_image.pixels + ptrdiff_t{ends.y0} * m_image.pitch + ends.x0;
    ProfileSampler sampler(ends, m_image.pitch);
    for (int32_t& sample : m_longProfile)
    {
        const uint8_t* pixel = start + sampler.Offset();
        sample = Interpolate(pixel[0], pixel[sampler.Across()], sampler.Share());
        sampler.Step();
    }
    Differentiate(m_longProfile, m_longSlopes);
    return FindStrongestRun(m_longSlopes);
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

EdgeProbe::ShortTracks::Track EdgeProbe::ShortTracks::Get(int dx, int dy)
{
    const size_t step = static_cast<size_t>((dy + kShortProfile - 1) * kSteps + dx + kShortProfile - 1);
    if (m_starts[step] < 0)
    {
        m_starts[step] = static_cast<int32_t>(m_offsets.size());
        Add(dx, dy);
    }
    const auto start = static_cast<size_t>(m_starts[step]);
    const ptrdiff_t alongX = std::abs(dx) >= std::abs(dy);
    return {&m_offsets[start], &m_shares[start], 1 + alongX * (m_pitch - 1)};
}

// The sampler's steps, once for each step between the ends.
void EdgeProbe::ShortTracks::Add(int dx, int dy)
{
    const int count = std::max(std::abs(dx), std::abs(dy)) + 1;
    ProfileSampler sampler({0, 0, dx, dy}, m_pitch);
    for (int k = 0; k < count; ++k)
    {
        m_offsets.push_back(static_cast<int32_t>(sampler.Offset()));
        m_shares.push_back(sampler.Share());
        sampler.Step();
    }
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
