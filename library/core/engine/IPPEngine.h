#pragma once

#include "core/engine/PixelView.h"

/// The pixel primitives. They take views that the caller has checked, do nothing with an empty one, and do not throw.
/// Primitives that only one module needs are declared there.
namespace Veltrane::Ambrix::IPPEngine
{

/// Sets every byte of every pixel.
void SetBlock(uint8_t value, const PixelView& destination);

/// Copies pixels of any type between views of one size, which may overlap.
void CopyBlock(const PixelView& source, const PixelView& destination);

/// @name Views of 32-bit floats
/// @{
void SetFloat(float value, const PixelView& destination);
void MultiplyConstantFloat(const PixelView& pixels, float factor);
void AddConstantFloat(const PixelView& pixels, float constant);

/// 0 for an empty view.
double MeanFloat(const PixelView& pixels);

void ConvertBW8ToFloat(const PixelView& source, const PixelView& destination);

/// Truncates towards zero and saturates to 0..255. NaN gives 0.
void ConvertFloatToBW8(const PixelView& source, const PixelView& destination);
/// @}

} // namespace Veltrane::Ambrix::IPPEngine
