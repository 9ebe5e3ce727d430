#include "qrcode/internal/detector/ProfileEdges.h"

#include <algorithm>
#include <cstdlib>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// The difference of the two neighbours of a sample, or of the sample and its one neighbour at an end. The sums
/// wrap as unsigned and are read as signed, as the transition stores them.
std::int32_t Difference(std::span<const EBW32> profile, int k)
{
    const int last = static_cast<int>(profile.size()) - 1;
    const int before = k == last ? std::max(last - 1, 0) : std::max(k - 1, 0);
    const int after = k == 0 ? std::min(1, last) : std::min(k + 1, last);
    return static_cast<std::int32_t>(profile[after].Value - profile[before].Value);
}

/// The samples classified at a time, so that the working memory does not grow with the profile.
constexpr int kBlock = 256;

} // namespace

void SampleAxisProfile(const PixelView& image, DeviceSegment ends, EBW32Vector& profile)
{
    profile.Empty();
    const bool alongX = ends.y0 == ends.y1;
    const int start = alongX ? ends.x0 : ends.y0, delta = (alongX ? ends.x1 : ends.y1) - start;
    const int across = alongX ? ends.y0 : ends.x0;
    const int size = alongX ? image.width : image.height, acrossSize = alongX ? image.height : image.width;
    const int steps = std::abs(delta);
    if (image.IsEmpty() || steps == 0 || across < 0 || across > acrossSize - 2)
        return;

    // The samples whose pixels lie inside the image, and the rest repeat the nearest of them.
    const int sign = delta > 0 ? 1 : -1;
    const int first = std::max(0, sign > 0 ? -start : start - (size - 1));
    const int last = std::min(steps, sign > 0 ? size - 1 - start : start);
    if (first >= last)
        return;
    profile.SetNumElements(steps + 1);
    EBW32* const samples = profile.data();
    const std::ptrdiff_t stride = alongX ? 1 : image.pitch;
    const std::uint8_t* const line = image.pixels + (alongX ? std::ptrdiff_t{across} * image.pitch : across);
    for (int k = first; k <= last; ++k)
        samples[k] = line[(start + std::ptrdiff_t{k} * sign) * stride];
    std::fill(samples, samples + first, samples[first]);
    std::fill(samples + last + 1, samples + steps + 1, samples[last]);
}

void ProfileEdgeFinder::Find(std::span<const EBW32> profile, const EdgeThresholds& thresholds,
                             std::vector<ProfileEdge>& edges)
{
    const int count = static_cast<int>(profile.size());
    m_sides.resize(kBlock);
    m_sampleExcesses.resize(kBlock);
    m_isStrong.resize(kBlock);
    m_runs.resize(kBlock + 2);
    m_peaks.resize(kBlock + 1);

    // Kept from one block to the next: the sums before the next sample, of the excesses, of the excesses times their
    // index and of the strong samples; the side of the last sample; and in the first slot the run still open.
    std::int64_t excesses = 0, moments = 0;
    int strong = 0, run = 0, previousSide = 2; // No side, so that a run starts at the first sample.
    for (int blockStart = 0; blockStart < count; blockStart += kBlock)
    {
        const int blockEnd = std::min(blockStart + kBlock, count);
        Classify(profile, blockStart, blockEnd, thresholds);

        // In the slot of each run, where it starts, its side and the sums before it. Every sample writes the slot of
        // the run that it would start, but only the first of a run moves on to the next slot, so the others' writes
        // are overwritten.
        RunStart* const runs = m_runs.data();
        for (int k = blockStart; k < blockEnd; ++k)
        {
            const int i = k - blockStart;
            runs[run] = {k, m_sides[i], strong, excesses, moments};
            excesses += m_sampleExcesses[i];
            moments += std::int64_t{k} * m_sampleExcesses[i];
            strong += m_isStrong[i];
            run += m_sides[i] != previousSide;
            previousSide = m_sides[i];
        }

        // The last run may go on into the next block: it is measured once it ends, or at the end of the profile.
        const bool isLast = blockEnd == count;
        if (isLast)
            runs[run] = {count, 0, strong, excesses, moments};
        const int ended = isLast ? run : run - 1;
        AddEdges({runs, static_cast<std::size_t>(ended + 1)}, count, thresholds, edges);
        runs[0] = runs[ended];
        run = 1;
    }
}

void ProfileEdgeFinder::Classify(std::span<const EBW32> profile, int blockStart, int blockEnd,
                                 const EdgeThresholds& thresholds)
{
    // Without a branch that noise could make unforeseeable, in a loop that the compiler turns into vector
    // instructions: the side of each difference, its excess over the threshold of that side, and whether the excess
    // reaches the amplitude. Signs and magnitudes are taken with shifts, which need no instruction beyond the oldest
    // vector ones; the sign of the difference stands for the side.
    const int count = static_cast<int>(profile.size());
    const auto threshold = static_cast<std::int32_t>(thresholds.difference);
    const auto amplitude = static_cast<std::int32_t>(thresholds.amplitude);
    std::int32_t* const sides = m_sides.data() - blockStart;
    std::int32_t* const excesses = m_sampleExcesses.data() - blockStart;
    std::int32_t* const isStrong = m_isStrong.data() - blockStart;
    const auto classify = [&](int k, std::int32_t difference) {
        const std::int32_t sign = difference >> 31, signedThreshold = (threshold ^ sign) - sign;
        const std::int32_t excess = difference - signedThreshold, excessSign = excess >> 31;
        sides[k] = (difference > threshold) - (difference < -threshold);
        excesses[k] = excess;
        isStrong[k] = ((excess ^ excessSign) - excessSign) >= amplitude;
    };
    const EBW32* const samples = profile.data();
    const int first = std::max(blockStart, 1), last = std::min(blockEnd, count - 1);
    if (blockStart == 0)
        classify(0, Difference(profile, 0));
    for (int k = first; k < last; ++k)
        classify(k, static_cast<std::int32_t>(samples[k + 1].Value - samples[k - 1].Value));
    if (blockEnd == count && count > 1)
        classify(count - 1, Difference(profile, count - 1));
}

void ProfileEdgeFinder::AddEdges(std::span<const RunStart> runs, int count, const EdgeThresholds& thresholds,
                                 std::vector<ProfileEdge>& edges)
{
    // A run lies between two starts. Its excesses all have its sign, so its extreme reaches the amplitude when any of
    // them does; and the sums are of whole numbers, exact in 64 bits and in the doubles that the centroid takes. The
    // runs that are edges are gathered first, so that only they take a division.
    int found = 0;
    for (std::size_t r = 0; r + 1 < runs.size(); ++r)
    {
        const RunStart &start = runs[r], &next = runs[r + 1];
        const std::int64_t area = next.excessesBefore - start.excessesBefore;
        const bool isComplete = (start.sample > 0) & (next.sample < count);
        const bool isEdge = (start.side != 0) & (thresholds.keepsEndPeaks | isComplete) &
                            (next.strongBefore > start.strongBefore) & (std::llabs(area) >= thresholds.area);
        m_peaks[found] = {start.sample, start.side > 0, area,
                          next.momentsBefore - start.momentsBefore - start.sample * area};
        found += isEdge;
    }
    const std::size_t first = edges.size();
    edges.resize(first + found);
    for (int i = 0; i < found; ++i)
    {
        const Peak& peak = m_peaks[i];
        edges[first + i] = {
            static_cast<float>(peak.start + static_cast<double>(peak.moment) / static_cast<double>(peak.area)),
            peak.rising};
    }
}

} // namespace Veltrane::Ambrix::ZarnQRCode
