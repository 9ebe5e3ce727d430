#include "support/FileBytes.h"

namespace Veltrane::Testing
{

std::string Little(uint64_t value, int size)
{
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> 8 * i & 0xFF);
    return bytes;
}

std::string Big(uint64_t value, int size)
{
    std::string bytes;
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> 8 * i & 0xFF);
    return bytes;
}

uint32_t Crc32(std::string_view bytes)
{
    uint32_t crc = ~0u;
    for (const char byte : bytes)
    {
        crc ^= static_cast<uint8_t>(byte);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320 ^ crc >> 1 : crc >> 1;
    }
    return ~crc;
}

std::string PngChunk(std::string_view type, const std::string& data)
{
    const std::string typed = std::string(type) + data;
    return Big(static_cast<uint32_t>(data.size()), 4) + typed + Big(Crc32(typed), 4);
}

} // namespace Veltrane::Testing
