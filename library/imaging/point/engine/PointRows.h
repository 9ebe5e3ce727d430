#pragma once

#include "imaging/point/Arithmetic.h"

// Kernels that treat every byte of a row alike. The destination may be one of the sources.

namespace Veltrane::Ambrix::IPPEngine
{

/// Runs an operation of two operands.
void CombineRow(EArithmeticLogicOperation operation, const uint8_t* first, const uint8_t* second, uint8_t* destination,
                int count);

/// Three classes of levels, and the value that each is given. The bounds belong to the middle class.
struct LevelClasses
{
    uint8_t low;
    uint8_t high;
    uint8_t below;
    uint8_t between;
    uint8_t above; ///< Wins over `below` where the bounds are crossed.
};

void ClassifyRow(const uint8_t* source, uint8_t* destination, int count, LevelClasses classes);

/// Sets the bytes whose mask byte is 0, or else those whose mask byte is not.
void MaskRow(const uint8_t* mask, uint8_t* destination, int count, uint8_t value, bool whereZero);

/// Turns bits into bytes of 0 and 255. The first bit is counted from the highest of the first byte.
inline void UnpackBitsRow(const uint8_t* bits, int firstBit, uint8_t* destination, int count)
{
    for (int x = 0, bit = firstBit; x < count; ++x, ++bit)
        destination[x] = bits[bit / 8] & (0x80 >> bit % 8) ? 255 : 0;
}

/// The table has 256 entries.
void LookUpRow(const uint8_t* source, uint8_t* destination, int count, const uint8_t* table);

/// A row of what a camera saw of a uniform target, and a row of the level that this is to become.
struct ShadingRows
{
    const uint8_t* reference;
    const uint8_t* level;
};

/// source + level - reference
void ShiftShadingRow(const uint8_t* source, uint8_t* destination, int count, ShadingRows light);

/// Maps the two references linearly to their levels, and gives 255 where they are equal.
void ScaleShadingRow(const uint8_t* source, uint8_t* destination, int count, ShadingRows light, ShadingRows dark);

constexpr int kFactorBits = 12;

/// ((source x factor) >> kFactorBits) + offset
void ScaleColumnsRow(const uint8_t* source, uint8_t* destination, int count, const int32_t* factors,
                     const int32_t* offsets);

} // namespace Veltrane::Ambrix::IPPEngine
