#pragma once

#include "core/EImage.h"
#include "core/engine/WorkImage.h"

#include <array>
#include <span>

// Low-pass filters, all with a mirrored border.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The low-pass analysis filter of the Cohen-Daubechies-Feauveau 9/7 wavelet, with a sum of 1.
inline constexpr std::array<float, 9> WaveletLowPassKernel = {0.0267487578f,  -0.0168641191f, -0.0782232657f,
                                                              0.266864121f,   0.602949023f,   0.266864121f,
                                                              -0.0782232657f, -0.0168641191f, 0.0267487578f};

WorkImage ToFloats(const EROIBW8& grey);

/// Truncates and saturates.
EImageBW8 ToGrey(const WorkImage& floats);

/// Filters the columns and then the rows with an odd number of taps, at every pixel or, with a step of 2, at every
/// second.
WorkImage FilterFloats(const WorkImage& floats, std::span<const float> taps, int step);

EImageBW8 SmoothFilterBW8(const EROIBW8& source, std::span<const float> taps);
EImageBW8 SmoothWaveletBW8(const EROIBW8& source);
EImageBW8 SmoothGauss5x5BW8(const EROIBW8& source);

} // namespace Veltrane::Ambrix::ZarnFind_Internals
