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

} // namespace

void ProfileEdgeFinder::Find(std::span<const EBW32> profile, const EdgeThresholds& thresholds,
                             std::vector<ProfileEdge>& edges)
{
    const int count = static_cast<int>(profile.size());
    if (count == 0)
        return;
    const std::int64_t high = thresholds.difference, low = -high;
    const std::int64_t amplitude = thresholds.amplitude;

    // One pass over the samples, without a branch that noise could make unforeseeable: the side of each difference,
    // the sums before each sample of the excesses over the threshold of its side, of those excesses times their
    // index, and of the samples that reach the amplitude; and where each run of one side starts.
    m_sides.resize(count);
    m_excesses.resize(count + 1);
    m_moments.resize(count + 1);
    m_strong.resize(count + 1);
    m_runStarts.resize(count + 1);
    std::int8_t* const sides = m_sides.data();
    std::int64_t* const excessesBefore = m_excesses.data();
    std::int64_t* const momentsBefore = m_moments.data();
    int* const strongBefore = m_strong.data();
    int* const runStarts = m_runStarts.data();
    const EBW32* const samples = profile.data();

    std::int64_t excesses = 0, moments = 0;
    int strong = 0, runs = 0, previousSide = 2; // No side, so that a run starts at the first sample.
    const auto take = [&](int k, std::int64_t difference) {
        const int side = (difference > high) - (difference < low);
        // Over the threshold of its side; the sign of the difference stands for the side, and is found without a
        // branch.
        const std::int64_t excess = difference - ((difference >> 63) | 1) * high;
        excessesBefore[k] = excesses;
        momentsBefore[k] = moments;
        strongBefore[k] = strong;
        excesses += excess;
        moments += k * excess;
        strong += std::llabs(excess) >= amplitude;
        sides[k] = static_cast<std::int8_t>(side);
        runStarts[runs] = k;
        runs += side != previousSide;
        previousSide = side;
    };
    take(0, Difference(profile, 0));
    for (int k = 1; k + 1 < count; ++k)
        take(k, static_cast<std::int32_t>(samples[k + 1].Value - samples[k - 1].Value));
    if (count > 1)
        take(count - 1, Difference(profile, count - 1));
    excessesBefore[count] = excesses;
    momentsBefore[count] = moments;
    strongBefore[count] = strong;
    runStarts[runs] = count;

    // A run lies between two starts. Its excesses all have its sign, so its extreme reaches the amplitude when any of
    // them does; and the sums are of whole numbers, exact in 64 bits and in the doubles that the centroid takes. The
    // runs that are edges are gathered first, so that only they take a division.
    m_peaks.resize(runs);
    int found = 0;
    for (int run = 0; run < runs; ++run)
    {
        const int start = runStarts[run], end = runStarts[run + 1];
        const int side = sides[start];
        const std::int64_t area = excessesBefore[end] - excessesBefore[start];
        const bool isComplete = (start > 0) & (end < count);
        const bool isEdge = (side != 0) & (thresholds.keepsEndPeaks | isComplete) &
                            (strongBefore[end] > strongBefore[start]) & (std::llabs(area) >= thresholds.area);
        m_peaks[found] = {start, side > 0, area, momentsBefore[end] - momentsBefore[start] - start * area};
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
