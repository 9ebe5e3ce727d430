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
    const std::int64_t high = thresholds.difference;
    const std::int64_t amplitude = thresholds.amplitude;

    // First, for each sample and without a branch that noise could make unforeseeable, the side of its difference,
    // its excess over the threshold of that side, and whether the excess reaches the amplitude: a loop that the
    // compiler turns into vector instructions.
    m_sides.resize(count);
    m_sampleExcesses.resize(count);
    m_isStrong.resize(count);
    std::int32_t* const sides = m_sides.data();
    std::int32_t* const sampleExcesses = m_sampleExcesses.data();
    std::int32_t* const isStrong = m_isStrong.data();
    const EBW32* const samples = profile.data();
    const std::int32_t threshold = static_cast<std::int32_t>(high), least = static_cast<std::int32_t>(amplitude);
    const auto classify = [&](int k, std::int32_t difference) {
        // Signs and magnitudes are taken with shifts, which need no instruction beyond the oldest vector ones. The
        // sign of the difference stands for the side.
        const std::int32_t sign = difference >> 31, signedThreshold = (threshold ^ sign) - sign;
        const std::int32_t excess = difference - signedThreshold, excessSign = excess >> 31;
        sides[k] = (difference > threshold) - (difference < -threshold);
        sampleExcesses[k] = excess;
        isStrong[k] = ((excess ^ excessSign) - excessSign) >= least;
    };
    classify(0, Difference(profile, 0));
    for (int k = 1; k + 1 < count; ++k)
        classify(k, static_cast<std::int32_t>(samples[k + 1].Value - samples[k - 1].Value));
    if (count > 1)
        classify(count - 1, Difference(profile, count - 1));

    // Then, in the slot of each run, where it starts, its side and the sums before it: of the excesses, of the
    // excesses times their index and of the strong samples. Every sample writes the slot of the run that it would
    // start, but only the first of a run moves on to the next slot, so the others' writes are overwritten.
    m_runs.resize(count + 1);
    RunStart* const runs = m_runs.data();
    std::int64_t excesses = 0, moments = 0;
    int strong = 0, run = 0, previousSide = 2; // No side, so that a run starts at the first sample.
    for (int k = 0; k < count; ++k)
    {
        runs[run] = {k, sides[k], strong, excesses, moments};
        excesses += sampleExcesses[k];
        moments += std::int64_t{k} * sampleExcesses[k];
        strong += isStrong[k];
        run += sides[k] != previousSide;
        previousSide = sides[k];
    }
    const int runCount = run;
    runs[runCount] = {count, 0, strong, excesses, moments};

    // A run lies between two starts. Its excesses all have its sign, so its extreme reaches the amplitude when any of
    // them does; and the sums are of whole numbers, exact in 64 bits and in the doubles that the centroid takes. The
    // runs that are edges are gathered first, so that only they take a division.
    m_peaks.resize(runCount);
    int found = 0;
    for (int r = 0; r < runCount; ++r)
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
