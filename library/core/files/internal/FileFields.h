#pragma once

#include "core/EException.h"
#include "core/engine/Checks.h"
#include "core/files/internal/ByteSource.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// How the formats read a file's fields, and what their checks weigh its claims by. A file from outside may claim a
// picture of gigabytes in a few hundred bytes, and the codecs would allocate it, then make up the pixels that the file
// lacks. So every format's check throws EError_ImageTooLarge for a picture that the library cannot hold, as the
// decoder's bitmap or as an image of the bits per pixel wanted (0 for none), and EError_FileErrorWhileReading for a
// header that cannot be read or data that cannot hold what the header claims: rows, strips, tiles, scans, chunks or
// code blocks missing, or fewer bytes than the most that the format's compression could expand to the picture. A check
// reads the header and the lengths of the parts, and BMP run lengths, never the pixels themselves.

namespace Veltrane::Ambrix::CommonFormats
{

/// What an image holds at most, as ImageBuffer allows it: offsets into it fit an int.
inline constexpr int64_t kLargestImageBytes = std::numeric_limits<int>::max();
inline constexpr int64_t kImageRowAlignment = 32;
inline constexpr int64_t kBitmapRowAlignment = 4;

/// The most bytes that each byte of a compressed stream can decode to. Deflate codes a match of 258 bytes in as few
/// as two bits; PackBits repeats a byte up to 128 times after a one-byte header; an LZW code takes at least 9 bits and
/// stands for at most 4096 bytes; a JPEG block of 64 samples takes at least one bit, its DC difference.
inline constexpr uint64_t kDeflateExpansion = 258 * 8 / 2;
inline constexpr uint64_t kPackBitsExpansion = 128 / 2;
inline constexpr uint64_t kLzwExpansion = 4096 * 8 / 9 + 1;
inline constexpr uint64_t kJpegSamplesPerByte = 64 * 8;
inline constexpr uint64_t kArithmeticSamplesPerByte = 64 * 512;
/// What a stream may add around its compressed data: the header and sum of zlib, a JPEG's tables.
inline constexpr uint64_t kStreamSlack = 64;

inline constexpr size_t kPiece = size_t{1} << 20;

[[noreturn]] inline void Lacking()
{
    Throw(EError_FileErrorWhileReading);
}

/// A field of 1 to 4 bytes in memory, the most significant first.
inline uint32_t BigEndian(const uint8_t* bytes, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return value;
}

/// A field of 1 to 4 bytes in memory, the least significant first.
inline uint32_t LittleEndian(const uint8_t* bytes, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

/// Fields of a file at their places, a byte order and a count of bytes that are known to be there.
class Fields
{
public:
    explicit Fields(ByteSource& file) : m_file(file) {}

    uint64_t Length() const { return m_file.Length(); }

    /// The bytes at a place, or a throw where the file ends before them.
    void Read(uint64_t position, void* bytes, size_t count) const
    {
        if (m_file.ReadAt(position, bytes, count) != count)
            Lacking();
    }

    uint32_t Big(uint64_t position, int size) const
    {
        std::array<uint8_t, 4> bytes{};
        Read(position, bytes.data(), static_cast<size_t>(size));
        return BigEndian(bytes.data(), size);
    }

    uint32_t Little(uint64_t position, int size) const
    {
        std::array<uint8_t, 4> bytes{};
        Read(position, bytes.data(), static_cast<size_t>(size));
        return LittleEndian(bytes.data(), size);
    }

    ByteSource& File() const { return m_file; }

private:
    ByteSource& m_file;
};

/// Reads a file forward from a place, a piece at a time, so that neither a long file nor a far seek is held.
class ForwardReader
{
public:
    ForwardReader(ByteSource& file, uint64_t position, uint64_t end)
        : m_file(file), m_position(position), m_end(std::min(end, file.Length()))
    {
    }

    uint64_t Position() const { return m_position - (m_filled - m_next); }

    /// The next byte, or false at the end.
    bool Next(uint8_t& byte)
    {
        if (m_next == m_filled && !Fill())
            return false;
        byte = m_piece[m_next++];
        return true;
    }

    /// Skips past the next byte of a value; false if the end comes first.
    bool SkipPast(uint8_t value)
    {
        for (;;)
        {
            if (m_next == m_filled && !Fill())
                return false;
            const uint8_t* begin = m_piece.data() + m_next;
            if (const void* found = std::memchr(begin, value, m_filled - m_next))
            {
                m_next += static_cast<const uint8_t*>(found) - begin + 1;
                return true;
            }
            m_next = m_filled;
        }
    }

    /// Skips a count of bytes; false if the end comes first.
    bool Skip(uint64_t count)
    {
        const uint64_t buffered = m_filled - m_next;
        if (count <= buffered)
        {
            m_next += count;
            return true;
        }
        m_position += count - buffered;
        m_next = m_filled = 0;
        return m_position <= m_end;
    }

private:
    bool Fill()
    {
        if (m_position >= m_end)
            return false;
        m_piece.resize(kPiece);
        m_filled = m_file.ReadAt(m_position, m_piece.data(), std::min<uint64_t>(kPiece, m_end - m_position));
        m_position += m_filled;
        m_next = 0;
        return m_filled != 0;
    }

    ByteSource& m_file;
    uint64_t m_position, m_end;
    std::vector<uint8_t> m_piece;
    size_t m_next = 0, m_filled = 0;
};

/// The bytes of rows of a width at some bits per pixel, aligned; or more than any limit where they overflow.
inline int64_t RowsBytes(int64_t width, int64_t height, int bitsPerPixel, int64_t alignment)
{
    const int64_t rowBytes = (width * bitsPerPixel + 7) / 8;
    const int64_t pitch = (rowBytes + alignment - 1) / alignment * alignment;
    return pitch > kLargestImageBytes / height ? std::numeric_limits<int64_t>::max() : pitch * height;
}

/// The picture that a header claims, refused where the library could not hold it.
inline void CheckWithinLimit(int64_t width, int64_t height, int bitmapBits, int wantedBits)
{
    if (width <= 0 || height <= 0)
        Lacking();
    Check(width <= std::numeric_limits<int>::max() && height <= std::numeric_limits<int>::max(), EError_ImageTooLarge);
    Check(RowsBytes(width, height, bitmapBits, kBitmapRowAlignment) <= kLargestImageBytes, EError_ImageTooLarge);
    Check(wantedBits == 0 || RowsBytes(width, height, wantedBits, kImageRowAlignment) <= kLargestImageBytes,
          EError_ImageTooLarge);
}

/// Whether compressed bytes can decode to a count of bytes, at most expanding so much each.
inline bool CanHold(uint64_t compressed, uint64_t decoded, uint64_t expansion)
{
    return compressed * expansion + kStreamSlack >= decoded;
}

/// The first bytes of a file: enough for the fields that tell a format's variants apart.
inline std::string ReadHead(ByteSource& stream, uint64_t count)
{
    std::string head(std::min(count, stream.Length()), '\0');
    head.resize(stream.ReadAt(0, head.data(), head.size()));
    return head;
}

} // namespace Veltrane::Ambrix::CommonFormats
