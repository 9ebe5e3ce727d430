#include "matrixcode/internal/decoder/GridDigestSet.h"

#include <algorithm>
#include <bit>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

using ChainingValues = std::array<std::uint32_t, 5>;

constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kLengthBytes = 8;

void Compress(ChainingValues& chain, const std::uint8_t* block)
{
    std::array<std::uint32_t, 80> words;
    for (int t = 0; t < 16; ++t, block += 4)
        words[t] = std::uint32_t{block[0]} << 24 | block[1] << 16 | block[2] << 8 | block[3];
    for (int t = 16; t < 80; ++t)
        words[t] = std::rotl(words[t - 3] ^ words[t - 8] ^ words[t - 14] ^ words[t - 16], 1);

    std::uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3], e = chain[4];
    const auto round = [&](std::uint32_t mixed, std::uint32_t constant, std::uint32_t word) {
        const std::uint32_t next = std::rotl(a, 5) + mixed + e + constant + word;
        e = d, d = c, c = std::rotl(b, 30), b = a, a = next;
    };
    for (int t = 0; t < 20; ++t)
        round((b & c) | (~b & d), 0x5A827999, words[t]);
    for (int t = 20; t < 40; ++t)
        round(b ^ c ^ d, 0x6ED9EBA1, words[t]);
    for (int t = 40; t < 60; ++t)
        round((b & c) | (b & d) | (c & d), 0x8F1BBCDC, words[t]);
    for (int t = 60; t < 80; ++t)
        round(b ^ c ^ d, 0xCA62C1D6, words[t]);
    chain = {chain[0] + a, chain[1] + b, chain[2] + c, chain[3] + d, chain[4] + e};
}

} // namespace

Sha1Digest Sha1(std::span<const std::uint8_t> message)
{
    const std::uint64_t bitCount = 8 * message.size();
    ChainingValues chain{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (; message.size() >= kBlockBytes; message = message.subspan(kBlockBytes))
        Compress(chain, message.data());

    // The rest, a 1 bit, zeros and the length fill one block or two.
    std::array<std::uint8_t, 2 * kBlockBytes> tail{};
    *std::copy(message.begin(), message.end(), tail.begin()) = 0x80;
    const std::size_t tailBytes = message.size() + kLengthBytes < kBlockBytes ? kBlockBytes : 2 * kBlockBytes;
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        tail[tailBytes - 1 - i] = static_cast<std::uint8_t>(bitCount >> 8 * i);
    for (std::size_t start = 0; start < tailBytes; start += kBlockBytes)
        Compress(chain, &tail[start]);

    Sha1Digest digest;
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<std::uint8_t>(chain[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

std::uint32_t GridDigestKey(const ModuleGrid& grid)
{
    const std::span<const Module> modules = grid.Modules();
    const Sha1Digest digest = Sha1({reinterpret_cast<const std::uint8_t*>(modules.data()), modules.size()});
    std::uint32_t key = 0;
    for (const int start : {0, 8, 14})
        for (int i = 0; i < 4; ++i)
            key ^= std::uint32_t{digest[start + i]} << 8 * i;
    return key;
}

bool GridDigestSet::Insert(const ModuleGrid& grid)
{
    const std::span<const Module> modules = grid.Modules();
    const std::string_view bytes(reinterpret_cast<const char*>(modules.data()), modules.size());
    if (m_grids.contains(bytes))
        return false; // its key went in with it

    if (m_keptBytes + bytes.size() <= kMostKeptBytes)
    {
        m_keptBytes += bytes.size();
        m_grids.emplace(bytes);
    }
    return m_keys.insert(GridDigestKey(grid)).second;
}

void GridDigestSet::Clear()
{
    m_keys.clear();
    m_grids.clear();
    m_keptBytes = 0;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
