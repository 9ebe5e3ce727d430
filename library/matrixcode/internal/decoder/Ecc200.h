#pragma once

#include "matrixcode/internal/decoder/ModuleGrid.h"

#include <string>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The symbol character placement of ISO/IEC 16022 for an ECC 200 size.
Placement BuildPlacement(const SymbolSize& size);

/// Corrects the interleaved blocks in place and returns the unused error correction of the worst one, 0 to 1. Nothing
/// if a block has too many errors, or if the stream is all zero, which satisfies the code but is no symbol.
std::optional<float> CorrectBlocks(std::span<std::uint8_t> codewords, const SymbolSize& size);

/// The bytes that ECC 200 data codewords stand for. Values without a meaning are passed over, ECI designators and
/// structured-append headers give nothing, and no character set is converted.
std::string DecodeEncodations(std::span<const std::uint8_t> dataCodewords);

} // namespace Veltrane::Ambrix::ZarnMatrixCode
