#pragma once

#include "core/EError.h"
#include "matrixcode/internal/decoder/ModuleGrid.h"

#include <string>

// The families ECC 000 to 140. Their stream is the bits of all the modules inside the frame.

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The module placement grid of ISO/IEC 16022 for an odd size.
Placement BuildEcc140Placement(const SymbolSize& size);

/// Scrambles a stream with the master random bit stream, or takes that scrambling off again.
void ApplyMasterRandomStream(std::span<std::uint8_t> bits);

struct Ecc140Result
{
    /// EError_UnknownEccFamily, EError_UncorrectableErrors, EError_UnknownFormatId or EError_InvalidCrc.
    EError error = EError_Ok;
    EFamily family = EFamily_Unknown;
    std::string text;

    /// The stream as it should have been. Empty unless the convolutional decoder met errors.
    std::vector<std::uint8_t> correctedBits;

    /// The number of corrected modules at which the unused error correction reaches 0. None for ECC 000.
    std::optional<float> capacity;
};

/// Decodes the first bitCount bits of an unscrambled stream.
Ecc140Result DecodeEcc140(std::span<const std::uint8_t> bits, int bitCount);

} // namespace Veltrane::Ambrix::ZarnMatrixCode
