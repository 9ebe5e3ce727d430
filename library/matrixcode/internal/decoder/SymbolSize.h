#pragma once

#include "matrixcode/EMatrixCodeTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

constexpr int kLogicalSizeCount = ELogicalSize_16x48 + 1;

/// The attributes of a logical size. A symbol is never taller than wide. The codeword figures are for ECC 200 only.
struct SymbolSize
{
    int rows = 0;
    int columns = 0;
    int regionsDown = 1;
    int regionsAcross = 1;
    int dataCodewords = 0;
    int blockCount = 0;
    int checkCodewordsPerBlock = 0;

    bool IsEcc200() const { return columns % 2 == 0; }

    /// The size of one data region with the frame of solid bars and clock tracks around it.
    int FramedRegionRows() const { return rows / regionsDown; }
    int FramedRegionColumns() const { return columns / regionsAcross; }
};

/// Zero rows and columns for ELogicalSize_Unknown, as for any other value that names no size.
SymbolSize SizeOf(ELogicalSize size);

/// The size with these module counts, given in either order. If there is none and allowNearest is set, the first of
/// the nearest sizes within a distance of 5. Otherwise ELogicalSize_Unknown.
ELogicalSize FindLogicalSize(int columns, int rows, bool allowNearest);

/// The number of modules along a clock track, from samples of 0 and 1 that are at least three to a module. Nothing if
/// the profile is too short for nine modules. Calls checkTimeOut, which may throw, before each pitch that it tries.
std::optional<int> FindSymbolSize(std::span<const std::uint8_t> profile, const std::function<void()>& checkTimeOut);

} // namespace Veltrane::Ambrix::ZarnMatrixCode
