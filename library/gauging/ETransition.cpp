#include "gauging/ETransition.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"
#include "gauging/internal/GaugeRecord.h"
#include "gauging/internal/ProfileSampling.h"

#include <algorithm>
#include <numeric>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kFirstRecordWithFlags = 2;

/// No grey level and no difference of two reaches it, so as a threshold it switches one side off.
constexpr int kOutOfReach = 256;

/// The most pixels whose sum, and the difference of two such sums, a vector element holds.
constexpr uint64_t kMaxProfileScale = INT32_MAX / UINT8_MAX;

/// Beyond 2^24 a float no longer tells one pixel from the next. Coordinates that were not finite lie there too.
bool IsRepresentable(int coordinate)
{
    constexpr int kLimit = 1 << 24;
    return coordinate >= -kLimit && coordinate <= kLimit;
}

int32_t SignedValue(EBW32 element)
{
    return static_cast<int32_t>(element.Value);
}

/// The index of the last of the peaks with the highest score, or -1 if there are none.
template <class Score>
int FindBest(const EPeakVector& peaks, Score scoreOf)
{
    int best = -1;
    for (int index = 0; index < peaks.GetNumElements(); ++index)
        if (best < 0 || scoreOf(peaks[index]) >= scoreOf(peaks[best]))
            best = index;
    return best;
}

} // namespace

ETransition::ETransition(float tolerance, float angle)
{
    SetTolerances(tolerance, angle);
    m_derivative.SetSigned(true);
}

void ETransition::SetTolerances(float tolerance, float angle)
{
    m_segment.SetHalfLength(tolerance);
    m_segment.SetAngle(angle);
}

void ETransition::Measure(const EROIBW8* roi, int x0, int y0, int x1, int y1)
{
    m_profile.Empty();
    m_peaks.Empty();
    m_selectedPeak = -1;

    const EBaseROI* topImage = CheckNotNull(roi).GetTopParent();
    Check(topImage != nullptr, EError_NoImageAncestor);
    Check(m_thickness > 0, EError_ZeroTransitionThickness);

    const PixelView image(*topImage);
    const int64_t length = CountSearchSamples({x0, y0, x1, y1});
    Check(length <= kMaxSearchLength, EError_GaugeSearchTooLong);
    const bool canSample = !image.IsEmpty() && length > 0;
    if (m_hvConstraint)
        ApplyHVConstraint(x0, y0, x1, y1);
    m_ends = {x0, y0, x1, y1};

    if (canSample && m_rectangularSamplingArea && m_thickness > 1)
        m_bandHalfExtent = SampleRectangularProfile(image, m_ends, m_thickness, m_bandOffsets, m_profile);
    else if (canSample)
        SampleProfile(image, m_ends, m_thickness, m_profile);

    const uint64_t scale = uint64_t{m_thickness} * std::max(m_smoothing, 1u);
    Check(scale <= kMaxProfileScale || m_profile.empty(), EError_NotEnoughMemory);
    m_profileScale = static_cast<int>(std::min(scale, kMaxProfileScale));
    if (m_smoothing > 1 && !m_profile.empty())
        SmoothProfile();
    FindPeaksOfType();
}

int64_t ETransition::CountSearchSamples(DeviceSegment ends) const
{
    auto [x0, y0, x1, y1] = ends;
    if (!IsRepresentable(x0) || !IsRepresentable(y0) || !IsRepresentable(x1) || !IsRepresentable(y1))
        return 0;
    if (m_hvConstraint)
        ApplyHVConstraint(x0, y0, x1, y1);
    return std::max(std::abs(int64_t{x1} - x0), std::abs(int64_t{y1} - y0)) + 1;
}

void ETransition::ApplyHVConstraint(int& x0, int& y0, int& x1, int& y1)
{
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const auto spanX = static_cast<float>(dx), spanY = static_cast<float>(dy);
    const int64_t half = static_cast<int64_t>(std::sqrt(spanX * spanX + spanY * spanY)) >> 1;

    const auto placeEnds = [](int& start, int& end, int64_t reach) {
        const int64_t middle = (int64_t{start} + end) >> 1, towardsEnd = start < end ? reach : -reach;
        start = TruncateToInt(static_cast<double>(middle - towardsEnd));
        end = TruncateToInt(static_cast<double>(middle + towardsEnd));
    };
    const bool vertical = std::abs(dx) < std::abs(dy);
    placeEnds(x0, x1, vertical ? 0 : half);
    placeEnds(y0, y1, vertical ? half : 0);
}

void ETransition::SmoothProfile()
{
    const int count = m_profile.GetNumElements();
    if (m_smoothing == 2)
    {
        // The two windows of a sample hold it twice and each neighbour once; the first and the last repeat.
        uint64_t before = m_profile[0].Value, at = before;
        for (int k = 0; k < count; ++k)
        {
            const uint64_t after = k + 1 < count ? m_profile[k + 1].Value : at;
            m_profile[k] = static_cast<uint32_t>((before + 2 * at + after) / 2);
            before = at;
            at = after;
        }
        return;
    }

    m_prefixSums.Resize(count + 1);
    for (int k = 0; k < count; ++k)
        m_prefixSums[k + 1] = m_prefixSums[k] + m_profile[k].Value;

    // The first and the last sample repeat without end.
    const int64_t firstValue = m_profile[0].Value, lastValue = m_profile[count - 1].Value;
    const auto sumBefore = [&](int64_t k) {
        if (k < 0)
            return k * firstValue;
        return k <= count ? m_prefixSums[k] : m_prefixSums[count] + (k - count) * lastValue;
    };
    const auto windowFrom = [&](int64_t k) { return sumBefore(k + m_smoothing) - sumBefore(k); };

    // An even window has no middle sample: the mean of two neighbouring ones has.
    const bool isOdd = m_smoothing % 2 != 0;
    const auto smoothAt = [&](int k) {
        const int64_t start = int64_t{k} - m_smoothing / 2;
        const int64_t sum = isOdd ? windowFrom(start) : (windowFrom(start) + windowFrom(start + 1)) / 2;
        m_profile[k] = static_cast<uint32_t>(sum);
    };

    // Between the samples whose windows reach beyond an end, the sums are differences of the prefix sums alone.
    const int64_t half = m_smoothing / 2, reach = int64_t{m_smoothing} + (isOdd ? 0 : 1);
    const int inner = static_cast<int>(std::min<int64_t>(half, count));
    const int innerEnd = static_cast<int>(std::clamp<int64_t>(count - reach + half + 1, inner, count));
    for (int k = 0; k < inner; ++k)
        smoothAt(k);
    const int64_t* prefix = m_prefixSums.data();
    const int64_t window = m_smoothing;
    for (int k = inner; k < innerEnd; ++k)
    {
        const int64_t start = k - half;
        const int64_t sum =
            isOdd ? prefix[start + window] - prefix[start]
                  : (prefix[start + window] - prefix[start] + prefix[start + window + 1] - prefix[start + 1]) / 2;
        m_profile[k] = static_cast<uint32_t>(sum);
    }
    for (int k = innerEnd; k < count; ++k)
        smoothAt(k);
}

void ETransition::ComputeDerivative()
{
    const int last = m_profile.GetNumElements() - 1;
    m_derivative.SetNumElements(last + 1);
    if (last < 0)
        return;

    const EBW32* profile = m_profile.data();
    EBW32* derivative = m_derivative.data();
    for (int k = 1; k < last; ++k)
        derivative[k] = profile[k + 1].Value - profile[k - 1].Value;
    derivative[0] = profile[std::min(1, last)].Value - profile[0].Value;
    derivative[last] = profile[last].Value - profile[std::max(last - 1, 0)].Value;
}

void ETransition::FindPeaksOfType()
{
    if (SeeksEdges())
        ComputeDerivative();

    const int64_t threshold = m_threshold;
    switch (m_type)
    {
    case ETransitionType_Bw: return FindPeaks(m_derivative, -kOutOfReach, threshold);
    case ETransitionType_Wb: return FindPeaks(m_derivative, -threshold, kOutOfReach);
    case ETransitionType_BwOrWb: return FindPeaks(m_derivative, -threshold, threshold);
    case ETransitionType_Bwb: return FindPeaks(m_profile, 0, threshold);
    case ETransitionType_Wbw: return FindPeaks(m_profile, threshold, kOutOfReach);
    }
}

void ETransition::FindPeaks(const EBW32Vector& values, int64_t lowThreshold, int64_t highThreshold)
{
    const int64_t low = lowThreshold * m_profileScale, high = highThreshold * m_profileScale;
    const auto sideOf = [&](int k) {
        return SignedValue(values[k]) > high ? 1 : SignedValue(values[k]) < low ? -1 : 0;
    };

    m_peaks.Empty();
    const int count = values.GetNumElements();
    for (int end = 0; end < count;)
    {
        const int start = end++, side = sideOf(start);
        while (end < count && sideOf(end) == side)
            ++end;
        if (side != 0 && (m_keepIncompletePeaks || (start > 0 && end < count)))
            AddPeak(values, start, end, side > 0 ? high : low);
    }
    m_selectedPeak = SelectPeak();
}

void ETransition::AddPeak(const EBW32Vector& values, int start, int end, int64_t threshold)
{
    // Doubles are exact for every sum that an image can give, and do not overflow under an absurd threshold.
    double extreme = 0, area = 0, moment = 0;
    for (int k = start; k < end; ++k)
    {
        const auto excess = static_cast<double>(SignedValue(values[k]) - threshold);
        if (std::abs(excess) > std::abs(extreme))
            extreme = excess;
        area += excess;
        moment += (k - start) * excess;
    }

    const double scale = m_profileScale;
    if (std::abs(extreme) >= m_minAmplitude * scale && std::abs(area) >= m_minArea * scale)
        m_peaks.AddElement({static_cast<uint32_t>(start), static_cast<uint32_t>(end - start),
                            static_cast<float>(start + moment / area), TruncateToInt(extreme / scale),
                            TruncateToInt(area / scale)});
}

int ETransition::SelectPeak() const
{
    const int count = m_peaks.GetNumElements();
    const bool hasIndex = m_index < m_peaks.size();
    const float middle = static_cast<float>(m_profile.GetNumElements() - 1) / 2;
    switch (m_choice)
    {
    case ETransitionChoice_NthFromBegin: return hasIndex ? static_cast<int>(m_index) : -1;
    case ETransitionChoice_NthFromEnd: return hasIndex ? count - 1 - static_cast<int>(m_index) : -1;
    case ETransitionChoice_LargestAmplitude:
        return FindBest(m_peaks, [](const EPeak& peak) { return std::abs(int64_t{peak.amplitude}); });
    case ETransitionChoice_LargestArea:
        return FindBest(m_peaks, [](const EPeak& peak) { return std::abs(int64_t{peak.area}); });
    case ETransitionChoice_Closest:
        return FindBest(m_peaks, [middle](const EPeak& peak) { return -std::abs(middle - peak.center); });
    case ETransitionChoice_All: return count > 0 ? 0 : -1;
    }
    return -1;
}

EPeak ETransition::GetMeasuredPeak(int index) const
{
    Check(HasValidPoint(), EError_NoValidTransitionPoint);
    return m_peaks.At(index == kSelected ? m_selectedPeak : index);
}

EPoint ETransition::GetMeasuredPoint(int index) const
{
    const double center = GetMeasuredPeak(index).center;
    const double fraction = center / std::max(m_profile.GetNumElements() - 1, 1);
    const auto between = [fraction](double start, double end) {
        return static_cast<float>(start + fraction * (end - start));
    };
    return {between(m_ends.x0, m_ends.x1), between(m_ends.y0, m_ends.y1)};
}

std::vector<int> ETransition::GetChosenPeaks() const
{
    if (!HasValidPoint())
        return {};
    if (m_choice != ETransitionChoice_All)
        return {m_selectedPeak};

    std::vector<int> all(m_peaks.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void ETransition::Serialize(ESerializer& serializer, int version)
{
    if (SerializeGaugeVersion(serializer, version) >= kFirstRecordWithFlags)
    {
        serializer.SerializeAs<int32_t>(m_rectangularSamplingArea, "rectangularSamplingArea");
        serializer.SerializeAs<int32_t>(m_keepIncompletePeaks, "keepFirstAndLastIncompletePeak");
    }
    else if (version >= kFirstModelWithGaugeVersions)
    {
        m_rectangularSamplingArea = m_keepIncompletePeaks = false;
    }

    // The format holds the segment twice.
    m_segment.Serialize(serializer, version);
    serializer.Serialize(m_choice, "m_eTransitionChoice");
    serializer.Serialize(m_type, "m_eTransitionType");
    m_segment.Serialize(serializer, version);
    serializer.Serialize(m_minAmplitude, "m_un32MinAmplitude");
    serializer.Serialize(m_minArea, "m_un32MinArea");
    serializer.Serialize(m_smoothing, "m_un32Smoothing");
    serializer.Serialize(m_thickness, "m_un32Thickness");
    serializer.Serialize(m_threshold, "m_un32Threshold");
    serializer.Serialize(m_index, "m_un32TransitionIndex");
    serializer.SerializeAs<int32_t>(m_hvConstraint, "m_bHVConstraint");
}

} // namespace Veltrane::Ambrix
