#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/engine/PixelView.h"
#include "matching/internal/CorrelationSums.h"

namespace Veltrane::Ambrix::ZarnMatch
{

/// Of the coordinates of a pattern point.
constexpr int kFractionBits = 16;

/// A point of the pattern, or a step in it, in fixed point.
struct PatternPoint
{
    int64_t u, v;

    PatternPoint Plus(const PatternPoint& step, int count) const { return {u + step.u * count, v + step.v * count}; }
};

/// Gives the samples of each stretch of a grey pattern the pattern's pixels at start + i x perX, i = 0, 1, 2 ..., where
/// start is atOrigin + x perX + y perY for the stretch's first column x and row y. All these points lie in the pattern.
void SampleGreyStretches(const PixelView& pattern, const PatternPoint& atOrigin, const PatternPoint& perX,
                         const PatternPoint& perY, std::span<const SampleRun> stretches, int16_t* samples);

/// Over the samples P that count.
struct SampleSums
{
    int64_t p = 0;
    int64_t pp = 0;
};

/// The number of words of a mask of the samples that count: one bit a sample, and room for the last vector's bits.
constexpr size_t CountedMaskWords(size_t sampleCount)
{
    return sampleCount / 64 + 2;
}

/// The sums of the samples that are at least the threshold, and of their squares. Sets bit i of the mask, from the
/// lowest bit of its first word, where sample i counts, and clears the others; a null mask is not written. The samples
/// are grey levels, 0 to 255.
SampleSums SumCountedSamples(std::span<const int16_t> samples, uint32_t threshold, uint64_t* mask);

} // namespace Veltrane::Ambrix::ZarnMatch
