#pragma once

#include "core/EImage.h"
#include "finding/internal/images/Reductions.h"

#include <span>
#include <vector>

// The levels of a pattern or a searched image. Halving ends where a side would fall below 4 pixels, so a pyramid may
// have fewer reductions than were asked for.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

constexpr int kMaxReductions = 9;

/// The pyramid of an edge model is Gaussian up to this level, and goes on with the wavelet filter.
constexpr int kLastGaussLevel = 3;

struct PyramidLevel
{
    EImageBW8 SearchImage;           ///< Empty on a first level that is the source itself.
    EImageBW32 GradientImage;        ///< Empty until it is computed.
    int BorderWidth = 0;             ///< Of the black margin that both images have on every side.
    const EROIBW8* Source = nullptr; ///< That source.

    const EROIBW8& Grey() const { return Source ? *Source : SearchImage; }
    void ComputeGradients();
};

/// A pyramid that only reads its source, and ends before it, can take the source as its first level instead of a copy.
enum class FirstLevel
{
    Copy,
    Source
};

using Pyramid = std::vector<PyramidLevel>;

int CountPossibleReductions(int width, int height);

/// These add reductions of the last level. The filtered ones are made from each other before they are cut to 8 bits.
/// The levels of an earlier pyramid, given as spare, lend their memory to the levels at their places, which so need
/// neither new pages nor clearing when they keep their size; what the spare levels lend, they no longer hold.
void BuildGaussPyramidBW8(Pyramid& pyramid, int reductions, Pyramid* spare = nullptr);
void BuildFilterPyramidBW8(Pyramid& pyramid, int reductions, std::span<const float> taps);
void BuildWaveletPyramidBW8(Pyramid& pyramid, int reductions);

Pyramid BuildPyramidEdges(const EROIBW8& source, int reductions, FirstLevel first = FirstLevel::Copy,
                          Pyramid* spare = nullptr);
Pyramid BuildPyramidThin(const EROIBW8& source, int reductions, BlockValue value, FirstLevel first = FirstLevel::Copy,
                         Pyramid* spare = nullptr);

/// Has all the levels asked for, each with a margin that is halved like the image. Throws EError_ImageTooLarge.
Pyramid BuildPyramidExtended(const EROIBW8& source, int reductions, int extension, PatternType kind);

} // namespace Veltrane::Ambrix::ZarnFind_Internals
