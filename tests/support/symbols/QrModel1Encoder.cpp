#include "support/symbols/TestEncoders.h"

#include <algorithm>
#include <stdexcept>

namespace Veltrane::Testing
{
namespace
{

struct Blocks
{
    int count, length, dataLength;
};

// clang-format off
constexpr Blocks kBlocks[14][4] = {
    {{1, 26, 19}, {1, 26, 16}, {1, 26, 13}, {1, 26, 9}},
    {{1, 46, 36}, {1, 46, 30}, {1, 46, 24}, {1, 46, 16}},
    {{1, 72, 57}, {1, 72, 44}, {1, 72, 36}, {1, 72, 24}},
    {{1, 100, 80}, {1, 100, 60}, {1, 100, 50}, {1, 100, 34}},
    {{1, 134, 108}, {1, 134, 82}, {1, 134, 68}, {2, 67, 23}},
    {{1, 170, 136}, {2, 85, 53}, {2, 85, 43}, {2, 85, 29}},
    {{1, 212, 170}, {2, 106, 66}, {2, 106, 54}, {3, 70, 24}},
    {{2, 128, 104}, {2, 128, 80}, {2, 128, 64}, {3, 85, 29}},
    {{2, 153, 123}, {2, 153, 93}, {3, 102, 52}, {3, 102, 34}},
    {{2, 179, 145}, {2, 179, 111}, {3, 119, 61}, {4, 89, 31}},
    {{2, 208, 168}, {4, 104, 64}, {4, 104, 52}, {5, 83, 29}},
    {{2, 238, 192}, {4, 119, 73}, {4, 119, 61}, {5, 95, 33}},
    {{3, 180, 144}, {4, 135, 83}, {4, 135, 69}, {6, 90, 32}},
    {{3, 203, 163}, {4, 152, 92}, {5, 122, 62}, {6, 101, 35}},
};
// clang-format on

int CountBits(int version)
{
    return version < 10 ? 8 : 16;
}

/// All data codewords, then all check codewords. The upper half of the first one is 0 and has no modules.
std::string CodewordBits(const std::string& segments, const Blocks& blocks)
{
    const std::size_t dataLength = blocks.count * blocks.dataLength;
    if (PackBits("0000" + segments).size() > dataLength)
        throw std::runtime_error("the segments do not fit the symbol");
    std::vector<std::uint8_t> data = PackBits("0000" + segments + "0000");
    for (int pad = 0; data.size() < dataLength; ++pad)
        data.push_back(pad % 2 == 0 ? 0xEC : 0x11);
    data.resize(dataLength);

    std::string bits;
    for (const unsigned codeword : data)
        bits += Bits(codeword, 8);
    for (int block = 0; block < blocks.count; ++block)
        for (const unsigned codeword :
             ReedSolomonChecks(std::span(data).subspan(block * blocks.dataLength, blocks.dataLength),
                               blocks.length - blocks.dataLength, 0x11D, 0))
            bits += Bits(codeword, 8);
    return bits.substr(4);
}

std::string FormatBits(QrLevel level, int mask)
{
    constexpr unsigned kLevelFields[] = {1, 0, 3, 2};
    const unsigned data = (kLevelFields[static_cast<int>(level)] << 3 | mask) << 10;
    unsigned remainder = data;
    for (int shift = 4; shift >= 0; --shift)
        remainder ^= remainder >> (10 + shift) & 1 ? 0x537 << shift : 0;
    return Bits((data | remainder) ^ 0x2825, 15);
}

bool Masked(int mask, int j, int i)
{
    const int conditions[] = {(i + j) % 2,
                              i % 2,
                              j % 3,
                              (i + j) % 3,
                              (i / 2 + j / 3) % 2,
                              i * j % 2 + i * j % 3,
                              (i * j % 2 + i * j % 3) % 2,
                              ((i + j) % 2 + i * j % 3) % 2};
    return conditions[mask] == 0;
}

class Canvas
{
public:
    explicit Canvas(int version) : m_size(17 + 4 * version), m_ink(m_size, m_size), m_drawn(m_size, m_size)
    {
        DrawFinder(3, 3);
        DrawFinder(m_size - 4, 3);
        DrawFinder(3, m_size - 4);
        for (int i = 8; i < m_size - 8; ++i)
            DrawPair(i, 6, i % 2 == 0);
        DrawExtensionPatterns(version);
    }

    void DrawFormat(const std::string& bits)
    {
        for (int i = 0; i < 15; ++i)
        {
            const bool ink = bits[i] == '1';
            if (i < 8)
                Draw(i < 6 ? i : i + 1, 8, ink);
            else
                Draw(8, i == 8 ? 7 : 14 - i, ink);
            if (i < 7)
                Draw(8, m_size - 1 - i, ink);
            else
                Draw(m_size - 15 + i, 8, ink);
        }
        Draw(8, m_size - 8, true);
    }

    // The free modules of each strip, from the bottom up and from right to left.
    ModulePattern DrawData(const std::string& bits, int mask)
    {
        std::size_t next = 0;
        for (int right = m_size - 1; right > 0;)
        {
            const int width = right > 8 && right < m_size - 3 ? 4 : 2;
            for (int y = m_size - 1; y >= 0; --y)
                for (int x = right; x > right - width; --x)
                    if (!m_drawn.IsInk(x, y))
                        Draw(x, y, (next < bits.size() && bits[next++] == '1') != Masked(mask, x, y));
            right -= right == 8 ? 3 : width;
        }
        return m_ink;
    }

private:
    void Draw(int x, int y, bool ink)
    {
        m_ink.Set(x, y, ink);
        m_drawn.Set(x, y, true);
    }

    void DrawPair(int x, int y, bool ink)
    {
        Draw(x, y, ink);
        Draw(y, x, ink);
    }

    void DrawFinder(int centreX, int centreY)
    {
        for (int y = std::max(0, centreY - 4); y < std::min(m_size, centreY + 5); ++y)
            for (int x = std::max(0, centreX - 4); x < std::min(m_size, centreX + 5); ++x)
            {
                const int ring = std::max(std::abs(x - centreX), std::abs(y - centreY));
                Draw(x, y, ring != 2 && ring != 4);
            }
    }

    void DrawExtensionPatterns(int version)
    {
        const int last = m_size - 1;
        DrawPair(last, last, true);
        DrawPair(last - 1, last, false);
        DrawPair(last - 1, last - 1, false);
        for (int pattern = 1; pattern <= version / 2; ++pattern)
            for (int i = 0; i < 4; ++i)
            {
                DrawPair(m_size - 4 - 8 * pattern + i, last, true);
                DrawPair(m_size - 4 - 8 * pattern + i, last - 1, false);
            }
    }

    int m_size;
    ModulePattern m_ink, m_drawn;
};

} // namespace

std::string QrByteSegment(std::string_view data, int version)
{
    std::string bits = "0100" + Bits(data.size(), CountBits(version));
    for (const unsigned char byte : data)
        bits += Bits(byte, 8);
    return bits;
}

int QrModel1ByteCapacity(int version, QrLevel level)
{
    const Blocks& blocks = kBlocks[version - 1][static_cast<int>(level)];
    return blocks.count * blocks.dataLength - 1 - CountBits(version) / 8;
}

ModulePattern EncodeQrModel1(const std::string& segments, int version, QrLevel level, int mask)
{
    Canvas canvas(version);
    canvas.DrawFormat(FormatBits(level, mask));
    return canvas.DrawData(CodewordBits(segments, kBlocks[version - 1][static_cast<int>(level)]), mask);
}

} // namespace Veltrane::Testing
