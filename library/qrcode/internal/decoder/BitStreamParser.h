#pragma once

#include "qrcode/EQRCodeDecodedStream.h"
#include "qrcode/internal/decoder/SymbolFormat.h"

#include <span>

namespace Veltrane::Ambrix::ZarnQRCode
{

struct ParsedBitStream
{
    EQRCodeDecodedStream stream;

    /// False if the parse met a value that no encoder writes or ran past the end. The stream then has what came before.
    bool wellFormed = true;
};

/// Splits the data codewords into segments. ECI designators and structured-append headers are stepped over; a mode
/// indicator without a meaning ends the stream as the terminator does.
ParsedBitStream ParseBitStream(std::span<const std::uint8_t> dataCodewords, SymbolModel model, int version);

} // namespace Veltrane::Ambrix::ZarnQRCode
