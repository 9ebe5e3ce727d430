#include "matrixcode/internal/decoder/GridDigestSet.h"

#include <algorithm>
#include <bit>
#include <utility>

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

namespace
{

/// Words 0, 2 and the one at byte 14 of the digest, little-endian, folded together.
std::uint32_t KeyOf(std::span<const std::uint8_t> modules)
{
    const Sha1Digest digest = Sha1(modules);
    std::uint32_t key = 0;
    for (const int start : {0, 8, 14})
        for (int i = 0; i < 4; ++i)
            key ^= std::uint32_t{digest[start + i]} << 8 * i;
    return key;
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
    return KeyOf({reinterpret_cast<const std::uint8_t*>(modules.data()), modules.size()});
}

bool GridDigestSet::Insert(const ModuleGrid& grid)
{
    const std::span<const Module> modules = grid.Modules();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(modules.data()), modules.size());
    const std::size_t hash = std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (IsKept(bytes, hash))
        return false;
    if (m_kept.size() + bytes.size() <= m_mostKeptBytes)
    {
        Keep(bytes, hash);
        return true;
    }

    return InsertKey(GridDigestKey(grid));
}

void GridDigestSet::Clear()
{
    m_kept.clear();
    for (const std::size_t slot : m_takenSlots)
        m_index[slot] = {};
    m_takenSlots.clear();
    m_entryCount = 0;
    m_keys.clear();
    m_keyCount = 0;
    m_hasZeroKey = false;
    m_keysMade = false;
}

bool GridDigestSet::IsKept(std::span<const std::uint8_t> bytes, std::size_t hash) const
{
    if (m_index.empty())
        return false;
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = hash & mask; m_index[slot].size != 0; slot = (slot + 1) & mask)
    {
        const Entry& entry = m_index[slot];
        if (entry.hash == hash && entry.size == bytes.size() &&
            std::equal(bytes.begin(), bytes.end(), m_kept.begin() + std::ptrdiff_t(entry.offset)))
            return true;
    }
    return false;
}

void GridDigestSet::Keep(std::span<const std::uint8_t> bytes, std::size_t hash)
{
    // At most half the slots are taken, so that a search ends soon at a free one.
    constexpr std::size_t kFirstSlots = 64;
    if (2 * (m_entryCount + 1) > m_index.size())
    {
        std::vector<Entry> entries;
        for (const Entry& entry : m_index)
            if (entry.size != 0)
                entries.push_back(entry);
        m_index.assign(std::max(kFirstSlots, 2 * m_index.size()), Entry{});
        m_takenSlots.clear();
        for (const Entry& entry : entries)
            Index(entry);
    }
    Index({hash, m_kept.size(), bytes.size()});
    m_kept.insert(m_kept.end(), bytes.begin(), bytes.end());
    ++m_entryCount;
}

void GridDigestSet::Index(const Entry& entry)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t slot = entry.hash & mask;
    while (m_index[slot].size != 0)
        slot = (slot + 1) & mask;
    m_index[slot] = entry;
    m_takenSlots.push_back(slot);
}

bool GridDigestSet::InsertKey(std::uint32_t key)
{
    if (!m_keysMade)
    {
        m_keysMade = true;
        for (const Entry& entry : m_index)
            if (entry.size != 0)
                AddKey(KeyOf({m_kept.data() + entry.offset, entry.size}));
    }
    if (key == 0)
        return !std::exchange(m_hasZeroKey, true);
    const std::size_t mask = m_keys.size() - 1;
    for (std::size_t slot = m_keys.empty() ? 0 : key & mask; !m_keys.empty() && m_keys[slot] != 0;
         slot = (slot + 1) & mask)
        if (m_keys[slot] == key)
            return false;
    AddKey(key);
    return true;
}

void GridDigestSet::AddKey(std::uint32_t key)
{
    // 2 MB of slots at most; a grid past them would only be decoded again.
    constexpr std::size_t kMostKeys = std::size_t{1} << 18;
    constexpr std::size_t kFirstSlots = 1024;
    if (key == 0)
    {
        m_hasZeroKey = true;
        return;
    }
    if (m_keyCount >= kMostKeys)
        return;
    // At most half the slots are taken.
    if (2 * (m_keyCount + 1) > m_keys.size())
    {
        std::vector<std::uint32_t> keys(std::max(kFirstSlots, 2 * m_keys.size()), 0);
        keys.swap(m_keys);
        m_keyCount = 0;
        for (const std::uint32_t each : keys)
            if (each != 0)
                AddKey(each);
    }
    const std::size_t mask = m_keys.size() - 1;
    std::size_t slot = key & mask;
    while (m_keys[slot] != 0 && m_keys[slot] != key)
        slot = (slot + 1) & mask;
    m_keyCount += m_keys[slot] == 0;
    m_keys[slot] = key;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
