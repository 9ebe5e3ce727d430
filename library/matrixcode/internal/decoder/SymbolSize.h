#pragma once

#include "matrixcode/EMatrixCodeTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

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

/// The data codewords of an ECC 200 size: its capacity in codewords, since how many characters fit depends on the
/// characters. None for the older families: their stream itself bounds the message, and the decoder refuses a character
/// count that runs past it.
std::optional<int> GetSymbolCapacity(ELogicalSize size);

/// Whether a symbol of that size could hold the text: whether the fewest data codewords in which any encoder could put
/// it are within the capacity. That count is a bound from below, exact but for the packing of C40, Text, X12 and
/// EDIFACT into whole codewords. A Macro 05 or 06 header at the start with its trailer at the end counts as the one
/// codeword that stands for both; structured append, FNC1 in first position and ECI only add codewords and are not
/// counted. A decode that gives more is not believed.
bool FitsSymbol(ELogicalSize size, std::string_view text);

/// The number of modules along a clock track, from samples of 0 and 1 that are at least three to a module. Nothing if
/// the profile is too short for nine modules. Calls checkTimeOut, which may throw, before each pitch that it tries.
std::optional<int> FindSymbolSize(std::span<const std::uint8_t> profile, const std::function<void()>& checkTimeOut);

} // namespace Veltrane::Ambrix::ZarnMatrixCode
