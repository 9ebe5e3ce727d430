#pragma once

#include "core/EVector.h"
#include "core/drawing/DeviceGeometry.h"
#include "core/engine/PixelView.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// An edge of a grey-level profile.
struct ProfileEdge
{
    float centre = 0;    ///< Of the peak of differences, in samples.
    bool rising = false; ///< From dark to light.
};

/// The profile that the gauges sample one pixel wide along a search that runs along a row or a column, between two
/// pixels of the image: one sample for each pixel of the search, those beyond the image repeating the nearest inside.
/// A search that lies on the last row or column of the image, that has fewer than two of its pixels inside, or that
/// is a single pixel, gives none, as it does to the gauges, whose sampling reads one pixel beyond the search.
void SampleAxisProfile(const PixelView& image, DeviceSegment ends, EBW32Vector& profile);

/// What a profile is searched for: the least absolute difference of a sample's two neighbours, and the least excess
/// over it that a peak must reach at its extreme and in sum over its samples, all in grey levels.
struct EdgeThresholds
{
    std::uint32_t difference = 0;
    std::uint32_t amplitude = 0;
    std::uint32_t area = 0;
    bool keepsEndPeaks = false; ///< Those that touch an end of the profile count as well.
};

/// Finds the edges of both senses that a transition finds in a profile of single, unsmoothed pixels: each run of
/// central differences beyond the threshold, one-sided at the ends, at the centroid of its excesses. The same peaks in
/// the same order, but without a branch on each sample or run, which noise would make unforeseeable. Its working
/// memory holds a block of samples, whatever the length of the profile, and is kept from one profile to the next.
class ProfileEdgeFinder
{
public:
    /// Appends the edges of a profile. Its samples are grey levels of single pixels, and the thresholds below 2^16,
    /// so that every difference and excess is exact in 32 bits.
    void Find(std::span<const EBW32> profile, const EdgeThresholds& thresholds, std::vector<ProfileEdge>& edges);

private:
    /// Where a run of one side starts, its side, and the sums before it.
    struct RunStart
    {
        int sample = 0;
        int side = 0;
        int strongBefore = 0; ///< The samples whose excess reaches the amplitude.
        std::int64_t excessesBefore = 0;
        std::int64_t momentsBefore = 0; ///< The excesses times their index.
    };

    /// A run that may be an edge, with the sums of its excesses and of the excesses times their index in the run.
    struct Peak
    {
        int start = 0;
        bool rising = false;
        std::int64_t area = 0;
        std::int64_t moment = 0;
    };

    /// Fills the three lists of one per sample, for the samples of a block.
    void Classify(std::span<const EBW32> profile, int blockStart, int blockEnd, const EdgeThresholds& thresholds);

    /// Appends the runs that are edges, each of all but the last start with the one after it.
    void AddEdges(std::span<const RunStart> runs, int count, const EdgeThresholds& thresholds,
                  std::vector<ProfileEdge>& edges);

    // Each of a block of samples.
    std::vector<std::int32_t> m_sides;          ///< -1 below the negative threshold, 1 above the positive one, else 0.
    std::vector<std::int32_t> m_sampleExcesses; ///< Over the threshold of the side.
    std::vector<std::int32_t> m_isStrong;       ///< The excess reaches the amplitude.

    std::vector<RunStart> m_runs; ///< Those of a block, the one still open before it, and one more.
    std::vector<Peak> m_peaks;    ///< Those of a block.
};

} // namespace Veltrane::Ambrix::ZarnQRCode
