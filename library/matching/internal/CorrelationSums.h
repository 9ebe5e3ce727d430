#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Veltrane::Ambrix::ZarnMatch
{

/// Consecutive samples of a pattern in one row. Offsets and lengths are in bytes, three for a colour pixel.
struct SampleRun
{
    int x;
    int y;
    int length;
    size_t first; ///< The index of its first sample.
};

/// Over pattern samples P and the image bytes I under them.
struct ImageSums
{
    int64_t i = 0;
    int64_t ii = 0;
    int64_t ip = 0;
};

/// The sums for the runs placed at one byte of an image.
ImageSums SumRuns(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch);

/// The most samples for which SumRunsAlongRow cannot overflow.
constexpr size_t kMostSamplesAlongRow = 32768;

/// The sums for the runs placed at each of several consecutive bytes. For the small patterns of the coarsest level this
/// fills the vectors, which SumRuns cannot.
void SumRunsAlongRow(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch,
                     std::span<ImageSums> sums);

} // namespace Veltrane::Ambrix::ZarnMatch
