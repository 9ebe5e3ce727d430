#pragma once

#include "core/engine/IPPEngine.h"

// Operations pixel by pixel, on views of one size. BW16 pixels are signed here, and BW32 pixels are floats. A chain of
// them is best run row by row, which keeps it in the cache. A destination may be one of the operands.

namespace Veltrane::Ambrix
{

enum class ComparisonOperator
{
    Less,
    LessOrEqual,
    Equal,
    GreaterOrEqual,
    Greater,
    NotEqual
};

namespace IPPEngine
{

void WidenBW8ToBW16(const PixelView& source, const PixelView& destination);
void ConvertBW16ToFloat(const PixelView& source, const PixelView& destination);

struct ShortRange
{
    int16_t minimum = 0;
    int16_t maximum = 0;
};

/// @name 0 for an empty view
/// @{
ShortRange MinMaxBW16(const PixelView& source);
float MaxFloat(const PixelView& source);
/// @}

void AddFloat(const PixelView& destination, const PixelView& a, const PixelView& b);
void MultiplyFloat(const PixelView& destination, const PixelView& a, const PixelView& b);

/// @name The result replaces a
/// @{
void AddFloatInPlace(const PixelView& a, const PixelView& b);
void SubtractFloatInPlace(const PixelView& a, const PixelView& b);
void MultiplyFloatInPlace(const PixelView& a, const PixelView& b);
void MaxFloatInPlace(const PixelView& a, const PixelView& b);
void SquareFloatInPlace(const PixelView& a);
void AndInPlaceBW8(const PixelView& a, const PixelView& b);
/// @}

/// The products of the structure tensor from 16-bit gradients, in one pass and in the float steps of the operations
/// above: Ix = gx · factor, Iy = gy · factor; xy = Ix · Iy, xx = Ix², yy = Iy².
void StructureTensorProducts(const PixelView& gradientX, const PixelView& gradientY, float factor, const PixelView& xx,
                             const PixelView& yy, const PixelView& xy);

/// The corner response into sxx, in one pass and in this order of float steps: R = Sxx + Syy; R = R²;
/// R = R · traceWeight; R = R - Sxy²; R = Sxx · Syy + R.
void CornerResponse(const PixelView& sxx, const PixelView& syy, const PixelView& sxy, float traceWeight);

/// @name The 8-bit mask gets 255 where the comparison holds, and 0 elsewhere
/// @{
void CompareFloat(ComparisonOperator comparison, const PixelView& mask, const PixelView& a, const PixelView& b);
void CompareFloatConstant(ComparisonOperator comparison, float value, const PixelView& mask, const PixelView& a);
/// @}

} // namespace IPPEngine
} // namespace Veltrane::Ambrix
