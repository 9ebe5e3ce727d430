#pragma once

#include <cstdint>
#include <span>

namespace Veltrane::Ambrix
{

/// Reads a stream of bits packed into bytes, each byte's most significant bit first. It does not own the bytes.
class BitReader
{
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : BitReader(bytes, 8 * static_cast<int>(bytes.size())) {}

    /// A stream of only the first bitCount bits.
    BitReader(std::span<const std::uint8_t> bytes, int bitCount) : m_bytes(bytes), m_bitCount(bitCount) {}

    /// The next count bits, at most 32, the first as the most significant. Bits beyond the end are 0.
    std::uint32_t ReadBits(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 1 | NextBit();
        return value;
    }

    /// As ReadBits, with the first bit as the least significant.
    std::uint32_t ReadBitsReversed(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= NextBit() << i;
        return value;
    }

    void Skip(int count) { m_position += count; }

    /// The number of bits read or skipped.
    int Position() const { return m_position; }

    int BitsLeft() const { return Overrun() ? 0 : m_bitCount - m_position; }

    /// Whether more bits were asked for than the stream has.
    bool Overrun() const { return m_position > m_bitCount; }

private:
    std::uint32_t NextBit()
    {
        const int index = m_position++;
        return index < m_bitCount ? m_bytes[index / 8] >> (7 - index % 8) & 1 : 0;
    }

    std::span<const std::uint8_t> m_bytes;
    int m_bitCount;
    int m_position = 0;
};

} // namespace Veltrane::Ambrix
