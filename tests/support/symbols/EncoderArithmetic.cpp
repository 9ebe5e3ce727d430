#include "support/symbols/TestEncoders.h"

namespace Veltrane::Testing
{
namespace
{

std::uint8_t Multiply(unsigned a, unsigned b, unsigned polynomial)
{
    unsigned product = 0;
    for (; b != 0; b >>= 1, a = a & 0x80 ? a << 1 ^ polynomial : a << 1)
        product ^= b & 1 ? a : 0;
    return static_cast<std::uint8_t>(product);
}

} // namespace

std::string Bits(unsigned value, int count)
{
    std::string bits;
    for (int i = count - 1; i >= 0; --i)
        bits += value >> i & 1 ? '1' : '0';
    return bits;
}

std::vector<std::uint8_t> PackBits(std::string_view bits)
{
    std::vector<std::uint8_t> bytes;
    int count = 0;
    for (const char bit : bits)
    {
        if (bit == ' ')
            continue;
        if (count % 8 == 0)
            bytes.push_back(0);
        bytes.back() |= (bit == '1') << (7 - count++ % 8);
    }
    return bytes;
}

std::vector<std::uint8_t> ReedSolomonChecks(std::span<const std::uint8_t> data, int count, unsigned polynomial,
                                            int firstRoot)
{
    std::vector<std::uint8_t> generator{1}; // the highest power first
    unsigned root = 1u << firstRoot;
    for (int degree = 1; degree <= count; ++degree, root = Multiply(root, 2, polynomial))
    {
        generator.push_back(0);
        for (int i = degree; i > 0; --i)
            generator[i] ^= Multiply(generator[i - 1], root, polynomial);
    }

    std::vector<std::uint8_t> remainder(data.begin(), data.end());
    remainder.resize(data.size() + count);
    for (std::size_t i = 0; i < data.size(); ++i)
        for (int j = 1; j <= count; ++j)
            remainder[i + j] ^= Multiply(remainder[i], generator[j], polynomial);
    return {remainder.end() - count, remainder.end()};
}

} // namespace Veltrane::Testing
