#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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

/// Four pieces of at most eight samples, the ends of runs, that share 32 lanes of words: one vector of the widest
/// kind, two or four of narrower ones.
struct SharedPieces
{
    static constexpr int kLanes = 32;
    static constexpr int kCount = 4;
    static constexpr int kPieceLanes = kLanes / kCount;

    /// Each piece's from its own eighth of the lanes on, zeros after them. A sample is a byte.
    uint8_t samples[kLanes];
    int32_t offsets[kCount];
    uint8_t filled[kCount]; ///< A bit for each lane of its piece that a sample fills.
};

/// The steps of a vector along runs placed in an image: those that fill the vector, and the ends of runs in pieces,
/// four to 32 lanes. The loops over them have ends as easy to foresee as those of the runs are hard: the runs of a
/// turned pattern vary in length, and a loop along each of them mispredicts its end. A long thin turned pattern crosses
/// the rows in runs of a few samples, and a vector for each of them would cost as much as its samples.
struct RunSteps
{
    /// A step from `offset`, the byte of the image relative to the runs' origin, and from the sample `first`.
    struct Whole
    {
        int32_t offset;
        uint32_t first;
    };

    int16_t lanes = 0;  ///< Of the vectors that the steps were cut for; none until they are cut.
    bool isCut = false; ///< False where an offset or a sample's index would not fit 32 bits.
    /// How many bytes from the origin on the steps read, beyond the end of a piece too: at a place with fewer bytes
    /// left in the image, they sum the runs.
    int32_t reach = 0;
    /// The two kinds of steps below, one after the other in a block sized for them: one allocation for a pose.
    std::unique_ptr<std::byte[]> room;
    /// The ends. The last one's pieces that no run fills read the bytes of its first piece and count none of them.
    std::span<SharedPieces> shared;
    std::span<Whole> whole;
};

/// The same sums as SumRuns, along the steps of the runs, which it cuts first where they are not cut for the vectors at
/// hand. Where there are no vectors, or where the steps are not cut, or where the image holds fewer than the steps'
/// reach of bytes from the origin on (`readable`), it sums the runs.
ImageSums SumSteps(RunSteps& steps, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                   int pitch, int64_t readable);

/// The most samples for which SumRunsAlongRow cannot overflow.
constexpr size_t kMostSamplesAlongRow = 32768;

/// The sums for the runs placed at each of several consecutive bytes. For the small patterns of the coarsest level this
/// fills the vectors, which SumRuns cannot. The image holds `readable` bytes from the origin on: where that leaves room
/// beyond the last place, a vector may read there and fill fewer lanes than it has.
void SumRunsAlongRow(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch,
                     int64_t readable, std::span<ImageSums> sums);

/// What a score needs of the samples P.
struct PatternTotals
{
    int64_t n; ///< The number of samples.
    int64_t p;
    double spread; ///< n² times their variance.
};

/// How a score's sign is taken.
enum class Contrast
{
    Kept,
    Inverted,
    Absolute,
};

/// The correlation coefficients of places from their sums, every `step`th of `sums` in turn, in their contrast, or -1
/// where they are undefined (a flat image or pattern): the same floats as the double arithmetic on the exact integers
/// gives, which it is where there are at most kMostSamplesAlongRow samples, since every product of the sums is then
/// exact in a double.
void CorrelateAlongRow(std::span<const ImageSums> sums, int step, const PatternTotals& pattern, Contrast contrast,
                       std::span<float> scores);

} // namespace Veltrane::Ambrix::ZarnMatch
