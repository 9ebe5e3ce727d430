#pragma once

#include "support/symbols/ReferenceEncoders.h"

#include <string_view>

// Encoders for the symbols that no independent encoder makes. They share no code or table with the readers. Bits are
// strings of '0' and '1'. Each encoder throws std::runtime_error if the data do not fit.

namespace Veltrane::Testing
{

/// The low count bits of a value, the most significant first.
std::string Bits(unsigned value, int count);

/// Bits packed into bytes, the last one filled with zeros. Spaces are passed over.
std::vector<std::uint8_t> PackBits(std::string_view bits);

/// The Reed-Solomon check codewords for some data, over the GF(256) of the given polynomial, from a generator whose
/// roots begin at alpha^firstRoot.
std::vector<std::uint8_t> ReedSolomonChecks(std::span<const std::uint8_t> data, int count, unsigned polynomial,
                                            int firstRoot);

enum class Ecc140Family
{
    Ecc000,
    Ecc050,
    Ecc080,
    Ecc100,
    Ecc140
};

enum class Ecc140Format
{
    Base11,
    Base27,
    Base41,
    Base37,
    Ascii7,
    Ascii8
};

/// The format (5 bits), the CRC (16), the length (9) and the characters of an ECC 000 to 140 message.
std::string Ecc140Message(std::string_view text, Ecc140Format format);

/// A Data Matrix symbol with an odd side, 9 to 49.
ModulePattern EncodeEcc140(const std::string& message, Ecc140Family family, int side);

/// The bits of a byte segment in a QR code of the given version.
std::string QrByteSegment(std::string_view data, int version);

/// The most bytes that such a segment can have in a symbol of Model 1.
int QrModel1ByteCapacity(int version, QrLevel level);

/// A QR code of Model 1, version 1 to 14, that holds the given segments.
ModulePattern EncodeQrModel1(const std::string& segments, int version, QrLevel level, int mask);

} // namespace Veltrane::Testing
