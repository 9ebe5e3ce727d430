#pragma once

#include "core/engine/PixelView.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The magnitudes of the discrete Fourier transform of a grey image, row by row, for the frequencies below half its
/// width and half its height. The constant term is given as 0, and so is, exactly, every term of a flat image.
std::vector<std::vector<double>> SpectrumPower(const PixelView& grey);

} // namespace Veltrane::Ambrix::ZarnFind_Internals
