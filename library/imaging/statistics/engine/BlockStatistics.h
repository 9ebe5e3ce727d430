#pragma once

#include "core/engine/PixelView.h"

#include <array>
#include <vector>

namespace Veltrane::Ambrix
{
namespace IPPEngine
{

/// @name Blocks of 8-bit pixels
/// All give 0 for an empty block.
/// @{
uint64_t SumBW8(const PixelView& block);

/// Of the pixels in the same places of two blocks of one size.
uint64_t SumOfProductsBW8(const PixelView& first, const PixelView& second);

struct LevelMoments
{
    uint64_t sum = 0;
    uint64_t squares = 0;
};

/// The sum of the levels and that of their squares, in one pass.
LevelMoments MomentsBW8(const PixelView& block);

/// The root of the sum of the squares.
double NormL2BW8(const PixelView& block);

struct LevelRange
{
    uint8_t minimum = 0;
    uint8_t maximum = 0;
};

LevelRange MinMaxBW8(const PixelView& block);
uint8_t MinBW8(const PixelView& block);
uint8_t MaxBW8(const PixelView& block);
/// @}

/// The sum of each row.
std::vector<float> RowSumsBW8(const PixelView& block);

/// The sum of each row, for each byte of a pixel in the order of memory.
std::array<std::vector<float>, 3> RowSumsC24(const PixelView& block);

/// Copies the pixels whose mask pixel is not 0. The views have one size.
void CopyMaskedBW16(const PixelView& destination, const PixelView& source, const PixelView& mask);

} // namespace IPPEngine

namespace PixelHandling
{

/// Counts the 16-bit pixels from low to high, both included.
struct CountBW16InRange
{
    uint16_t low;
    uint16_t high;

    uint64_t operator()(const PixelView& block) const;
};

} // namespace PixelHandling
} // namespace Veltrane::Ambrix
