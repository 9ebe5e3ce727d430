#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bytes of files that a test writes field by field, in the layout that their format defines.

namespace Veltrane::Testing
{

/// An unsigned field of a count of bytes, the lowest first or the highest first.
std::string Little(uint64_t value, int size);
std::string Big(uint64_t value, int size);

/// The CRC-32 of PNG chunks and zlib's trailer (ISO 3309).
uint32_t Crc32(std::string_view bytes);

/// A PNG chunk: its length, type, data and sum.
std::string PngChunk(std::string_view type, const std::string& data);

} // namespace Veltrane::Testing
