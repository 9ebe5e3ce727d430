#include "support/symbols/TestEncoders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace Veltrane::Testing
{
namespace
{

constexpr std::string_view kMasterRandomStream =
    "05ffc73188a8839c64879f64b3e04d9c80293a90b38b9e9045bff5684b08cf44b8d44c5ba0ab72521ce4d274a4da8a08"
    "faa7c7dd0030a9e664abd58bed9c79f808d18bc622640b3343d080d444952e6f5e138d476206eb8082c941d5738a3023"
    "24e37fb2a80bed38424cd7b0ce98bde1d5e4c31d154acfd11f39261893fc19b22dabf26ea19fafd08a2ba056b0416d43"
    "a463f3aa7daf3557c2944a650b41deb8e23012279b662b345bb899e82871d0956b074d3c7ab3e529b3ba8ccc2de0c9c0"
    "22ec4cdef85807fc19f264e2c3e2d8b9fd67a0bcf52ec9497562822710f4196f49f7b38414eaebe12a31ab477d0829ac"
    "bb72fafa62b8c8d3868995fddfcc9cadf1d46c6423242a561f36ebb7d6ffda57f450790800";

struct Protection
{
    std::string_view header;
    int inputBits;
    int registerBits;
    std::vector<unsigned> taps;
    int tailBits;
};

const Protection kProtections[] = {{"0111111", 1, 1, {1}, 0},
                                   {"0111000000000111000", 3, 12, {0x84B, 0x4A6, 0x3E4, 0xFD1}, 9},
                                   {"0111000000111000111", 2, 24, {0xA32B49, 0x61A4F8, 0xD46B11}, 22},
                                   {"0111000000111111111", 1, 16, {0xA7E1, 0xDA17}, 15},
                                   {"0111000111000111111", 1, 14, {0x224B, 0x267D, 0x3B57, 0x3B5F}, 13}};

std::string ReversedBits(unsigned value, int count)
{
    const std::string bits = Bits(value, count);
    return {bits.rbegin(), bits.rend()};
}

unsigned Crc(std::string_view bytes)
{
    unsigned crc = 0;
    for (const unsigned char byte : bytes)
        for (const char bit : ReversedBits(byte, 8))
            crc = crc >> 1 ^ ((crc & 1) != (bit == '1') ? 0x8408 : 0);
    return crc;
}

/// Each group takes the fewest bits that hold all its values.
std::string PackGroups(std::string_view text, std::string_view alphabet, std::size_t groupLength)
{
    std::string bits;
    for (std::size_t start = 0; start < text.size(); start += groupLength)
    {
        unsigned value = 0, weight = 1;
        for (const char character : text.substr(start, groupLength))
        {
            if (alphabet.find(character) == alphabet.npos)
                throw std::runtime_error("the format lacks a character");
            value += weight * alphabet.find(character);
            weight *= alphabet.size();
        }
        bits += ReversedBits(value, static_cast<int>(std::bit_width(weight - 1)));
    }
    return bits;
}

std::string Protect(std::string message, const Protection& protection)
{
    const int k = protection.inputBits;
    message.append(protection.tailBits, '0');
    message.append((k - message.size() % k) % k, '0');

    std::string coded(protection.header);
    unsigned shiftRegister = 0;
    for (std::size_t i = 0; i < message.size(); i += k)
    {
        shiftRegister = shiftRegister >> k | std::stoul(message.substr(i, k), nullptr, 2)
                                                 << (protection.registerBits - k);
        for (const unsigned taps : protection.taps)
            coded += Bits(std::popcount(shiftRegister & taps), 1);
    }
    return coded;
}

/// For each cell inside the frame, row by row, the number of its bit.
std::vector<int> PlacementGrid(int n)
{
    std::vector<int> order(n), grid(n * n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [](int a, int b) { return ReversedBits(a, 6) < ReversedBits(b, 6); });
    for (int bit = 0; bit < n * n; ++bit)
    {
        const int y = order[bit % n];
        const auto shift = std::find(order.begin(), order.end(), bit / n) - order.begin();
        grid[(n - 1 - y) * n + (shift + 2 * y) % n] = bit;
    }
    int bit = 0;
    for (const int corner : {(n - 1) * n, n - 1, 0, n * n - 1})
        std::swap(*std::find(grid.begin(), grid.end(), bit++), grid[corner]);
    return grid;
}

} // namespace

std::string Ecc140Message(std::string_view text, Ecc140Format format)
{
    const auto id = static_cast<unsigned>(format);
    const std::string covered = std::string{static_cast<char>(id + 1), '\0'} + std::string(text);
    std::string bits = Bits(id, 5) + ReversedBits(Crc(covered), 16) + ReversedBits(text.size(), 9);
    switch (format)
    {
    case Ecc140Format::Base11: return bits + PackGroups(text, " 0123456789", 6);
    case Ecc140Format::Base27: return bits + PackGroups(text, " ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5);
    case Ecc140Format::Base41: return bits + PackGroups(text, " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,-/", 4);
    case Ecc140Format::Base37: return bits + PackGroups(text, " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 4);
    default:
        for (const unsigned char character : text)
            bits += ReversedBits(character, format == Ecc140Format::Ascii7 ? 7 : 8);
        return bits;
    }
}

ModulePattern EncodeEcc140(const std::string& message, Ecc140Family family, int side)
{
    const int n = side - 2;
    std::string stream = Protect(message, kProtections[static_cast<int>(family)]);
    if (std::ssize(stream) > n * n)
        throw std::runtime_error("the message does not fit the symbol");
    stream.resize(n * n, '0');

    ModulePattern pattern(side, side);
    for (int i = 0; i < side; ++i)
    {
        pattern.Set(i, 0, i % 2 == 0);
        pattern.Set(side - 1, i, i % 2 == 0);
        pattern.Set(0, i, true);
        pattern.Set(i, side - 1, true);
    }
    const std::vector<int> grid = PlacementGrid(n);
    for (int cell = 0; cell < n * n; ++cell)
    {
        const int bit = grid[cell];
        const bool random = std::stoi(std::string(1, kMasterRandomStream[bit / 4]), nullptr, 16) >> (3 - bit % 4) & 1;
        pattern.Set(1 + cell % n, 1 + cell / n, (stream[bit] == '1') != random);
    }
    return pattern;
}

} // namespace Veltrane::Testing
