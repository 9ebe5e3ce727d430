#pragma once

#include "core/drawing/DeviceGeometry.h"
#include "core/engine/PixelView.h"
#include "matching/EMatcherSettings.h"
#include "matching/internal/CorrelationSums.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatch
{

/// Leaves the elements that a vector adds without a value, where each is written before it is read.
template <class T>
struct UninitializedAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = UninitializedAllocator<U>;
    };

    template <class U>
    void construct(U* element)
    {
        ::new (static_cast<void*>(element)) U;
    }

    template <class U, class... Arguments>
    void construct(U* element, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(element)) U(std::forward<Arguments>(arguments)...);
    }
};

/// The score where a formula is undefined, as on a flat area. The contrast mode does not change it.
constexpr float kUndefinedScore = -1;

/// The score where the pattern cannot be placed.
constexpr float kNoScore = -2;

struct Pose
{
    float angle = 0; ///< In the current unit.
    float scaleX = 1;
    float scaleY = 1;
};

struct LinearMap
{
    float a, b, c, d;

    float X(float x, float y) const { return a * x + b * y; }
    float Y(float x, float y) const { return c * x + d * y; }
};

LinearMap ComputeAffine(const Pose& pose, float pixelWidth = 1, float pixelHeight = 1);

/// Pattern and searched image at one level of reduction.
struct PyramidLevel
{
    PixelView pattern;
    PixelView target;
    int extensionX = 0; ///< How many pixels the pattern may stick out of the target.
    int extensionY = 0;
};

/// About what it takes to resample a pattern to a pose and score it at all its places, in pattern values compared at a
/// place inside the target, as the posed pattern's bounding box counts them: a place and each row of a place where the
/// pattern sticks out cost more. It samples nothing, so that a search can be weighed before it starts.
double EstimateScanWork(const PyramidLevel& level, const Pose& pose);

struct Score
{
    float value = kNoScore;
    float areaRatio = 1;
};

/// The pattern of a level, turned and scaled about its centre and sampled on the target's pixel grid, ready to be
/// scored at any place. A place is where the pattern's first pixel would lie without the pose.
class EMatcherPattern
{
public:
    /// The room of the runs and samples, which a pattern posed later can take over from one no longer needed: its
    /// memory is likely still in the cache, and need not be asked for again.
    struct Room
    {
        /// Each run and sample is written before it is read, so none is cleared first.
        std::vector<SampleRun, UninitializedAllocator<SampleRun>> runs;
        std::vector<int16_t, UninitializedAllocator<int16_t>> samples;
    };

    /// Throws EError_DivisionByZero for a scale of 0. Works in the room given, whatever it held.
    EMatcherPattern(const PyramidLevel& level, const Pose& pose, const EMatcherSettings& settings, Room room = {});

    /// Gives up the room of the runs and samples, after which the pattern is not to be used.
    Room TakeRoom() { return {std::move(m_runs), std::move(m_samples)}; }

    /// The places that have a score.
    DeviceRect Places() const { return m_places; }

    Score ScoreAt(int x, int y) const;

    /// The scores of all places in a row, from the left. The sums are room for the work, kept between calls.
    void ScoreRow(int y, std::vector<Score>& scores, std::vector<ImageSums>& sums) const;
    void ScoreRow(int y, std::vector<Score>& scores) const
    {
        std::vector<ImageSums> sums;
        ScoreRow(y, scores, sums);
    }

    size_t SampleCount() const { return m_samples.size(); }

private:
    /// Over the samples P.
    struct PatternSums
    {
        int64_t n = 0;
        int64_t p = 0;
        int64_t pp = 0;
        double spread = 0; ///< n² times the variance, for every place that these samples are scored at.
    };

    void Resample(const PyramidLevel& level, const LinearMap& map, uint32_t dontCareThreshold);
    void AddRuns(const SampleRun& stretch, int planes, uint32_t dontCareThreshold);
    void AddGreyRuns(std::span<const SampleRun> stretches, uint32_t dontCareThreshold);
    /// The most samples of a grey pattern whose runs are found together.
    static constexpr size_t kBlockSamples = size_t{1} << 16;
    PatternSums AddCountedRuns(std::span<const SampleRun> stretches, uint32_t dontCareThreshold);
    PatternSums SumSamples(std::span<const SampleRun> runs) const;
    std::vector<SampleRun> ClipRuns(int x, int y) const;
    bool SticksOut(int x, int y) const;
    float Correlate(const ImageSums& image, const PatternSums& pattern) const;

    PixelView m_target;
    CorrelationMode m_correlationMode;
    EMatchContrastMode m_contrastMode;

    std::vector<SampleRun, UninitializedAllocator<SampleRun>> m_runs;
    /// The runs of a small pattern cut into a vector's steps when it is scored at a second place where it does not
    /// stick out: a pose that is scored once would not make up for them. Short runs, which share vectors in the steps,
    /// are cut at the first such place. So even scoring changes the pattern, which one thread at a time uses.
    mutable std::optional<RunSteps> m_steps;
    mutable bool m_scoredInside = false;
    std::vector<int16_t, UninitializedAllocator<int16_t>> m_samples;
    PatternSums m_sums;
    DeviceRect m_bounds; ///< Of the covered pixels, relative to the place.
    DeviceRect m_places;
};

} // namespace Veltrane::Ambrix::ZarnMatch
