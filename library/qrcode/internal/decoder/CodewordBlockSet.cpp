#include "qrcode/internal/decoder/CodewordBlockSet.h"

#include "coding/internal/ReedSolomon.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr Galois::Field kField(0x11D);

struct BlockLayout
{
    std::uint8_t blockCount;
    std::uint8_t checkCount; // of each block
};

// One row for each version, with the levels L, M, Q and H. The lengths of the blocks follow from the symbol's total.
// clang-format off
constexpr BlockLayout kModel1Layouts[LastVersion(kModel1)][4] = {
    {{ 1,  7}, { 1, 10}, { 1, 13}, { 1, 17}}, // 1
    {{ 1, 10}, { 1, 16}, { 1, 22}, { 1, 30}}, // 2
    {{ 1, 15}, { 1, 28}, { 1, 36}, { 1, 48}}, // 3
    {{ 1, 20}, { 1, 40}, { 1, 50}, { 1, 66}}, // 4
    {{ 1, 26}, { 1, 52}, { 1, 66}, { 2, 44}}, // 5
    {{ 1, 34}, { 2, 32}, { 2, 42}, { 2, 56}}, // 6
    {{ 1, 42}, { 2, 40}, { 2, 52}, { 3, 46}}, // 7
    {{ 2, 24}, { 2, 48}, { 2, 64}, { 3, 56}}, // 8
    {{ 2, 30}, { 2, 60}, { 3, 50}, { 3, 68}}, // 9
    {{ 2, 34}, { 2, 68}, { 3, 58}, { 4, 58}}, // 10
    {{ 2, 40}, { 4, 40}, { 4, 52}, { 5, 54}}, // 11
    {{ 2, 46}, { 4, 46}, { 4, 58}, { 5, 62}}, // 12
    {{ 3, 36}, { 4, 52}, { 4, 66}, { 6, 58}}, // 13
    {{ 3, 40}, { 4, 60}, { 5, 60}, { 6, 66}}, // 14
};

constexpr BlockLayout kModel2Layouts[LastVersion(kModel2)][4] = {
    {{ 1,  7}, { 1, 10}, { 1, 13}, { 1, 17}}, // 1
    {{ 1, 10}, { 1, 16}, { 1, 22}, { 1, 28}}, // 2
    {{ 1, 15}, { 1, 26}, { 2, 18}, { 2, 22}}, // 3
    {{ 1, 20}, { 2, 18}, { 2, 26}, { 4, 16}}, // 4
    {{ 1, 26}, { 2, 24}, { 4, 18}, { 4, 22}}, // 5
    {{ 2, 18}, { 4, 16}, { 4, 24}, { 4, 28}}, // 6
    {{ 2, 20}, { 4, 18}, { 6, 18}, { 5, 26}}, // 7
    {{ 2, 24}, { 4, 22}, { 6, 22}, { 6, 26}}, // 8
    {{ 2, 30}, { 5, 22}, { 8, 20}, { 8, 24}}, // 9
    {{ 4, 18}, { 5, 26}, { 8, 24}, { 8, 28}}, // 10
    {{ 4, 20}, { 5, 30}, { 8, 28}, {11, 24}}, // 11
    {{ 4, 24}, { 8, 22}, {10, 26}, {11, 28}}, // 12
    {{ 4, 26}, { 9, 22}, {12, 24}, {16, 22}}, // 13
    {{ 4, 30}, { 9, 24}, {16, 20}, {16, 24}}, // 14
    {{ 6, 22}, {10, 24}, {12, 30}, {18, 24}}, // 15
    {{ 6, 24}, {10, 28}, {17, 24}, {16, 30}}, // 16
    {{ 6, 28}, {11, 28}, {16, 28}, {19, 28}}, // 17
    {{ 6, 30}, {13, 26}, {18, 28}, {21, 28}}, // 18
    {{ 7, 28}, {14, 26}, {21, 26}, {25, 26}}, // 19
    {{ 8, 28}, {16, 26}, {20, 30}, {25, 28}}, // 20
    {{ 8, 28}, {17, 26}, {23, 28}, {25, 30}}, // 21
    {{ 9, 28}, {17, 28}, {23, 30}, {34, 24}}, // 22
    {{ 9, 30}, {18, 28}, {25, 30}, {30, 30}}, // 23
    {{10, 30}, {20, 28}, {27, 30}, {32, 30}}, // 24
    {{12, 26}, {21, 28}, {29, 30}, {35, 30}}, // 25
    {{12, 28}, {23, 28}, {34, 28}, {37, 30}}, // 26
    {{12, 30}, {25, 28}, {34, 30}, {40, 30}}, // 27
    {{13, 30}, {26, 28}, {35, 30}, {42, 30}}, // 28
    {{14, 30}, {28, 28}, {38, 30}, {45, 30}}, // 29
    {{15, 30}, {29, 28}, {40, 30}, {48, 30}}, // 30
    {{16, 30}, {31, 28}, {43, 30}, {51, 30}}, // 31
    {{17, 30}, {33, 28}, {45, 30}, {54, 30}}, // 32
    {{18, 30}, {35, 28}, {48, 30}, {57, 30}}, // 33
    {{19, 30}, {37, 28}, {51, 30}, {60, 30}}, // 34
    {{19, 30}, {38, 28}, {53, 30}, {63, 30}}, // 35
    {{20, 30}, {40, 28}, {56, 30}, {66, 30}}, // 36
    {{21, 30}, {43, 28}, {59, 30}, {70, 30}}, // 37
    {{22, 30}, {45, 28}, {62, 30}, {74, 30}}, // 38
    {{24, 30}, {47, 28}, {65, 30}, {77, 30}}, // 39
    {{25, 30}, {49, 28}, {68, 30}, {81, 30}}, // 40
};
// clang-format on

/// The smallest symbols keep some check codewords back, as a protection against misreads.
int CorrectionCapacity(int version, EQRCodeLevel level, int checkCount)
{
    const bool reserves = (version == 1 && level <= EQRCodeLevel_M) || (version == 2 && level == EQRCodeLevel_L);
    return checkCount / 2 - (reserves ? 1 : 0);
}

} // namespace

CodewordBlockSet::CodewordBlockSet(SymbolModel model, int version, EQRCodeLevel level,
                                   std::span<const std::uint8_t> codewords)
{
    const BlockLayout layout = (model == kModel1 ? kModel1Layouts[version - 1] : kModel2Layouts[version - 1])[level];
    m_checkCount = layout.checkCount;
    m_capacity = CorrectionCapacity(version, level, m_checkCount);
    m_blocks.assign(layout.blockCount, CodewordBlock(codewords.size() / layout.blockCount));
    if (model == kModel1)
        DealInSequence(codewords);
    else
        DealInterleaved(codewords);
}

// What an even division leaves over makes the last blocks one data codeword longer.
void CodewordBlockSet::DealInterleaved(std::span<const std::uint8_t> codewords)
{
    for (CodewordBlock& block : std::span(m_blocks).last(codewords.size() % m_blocks.size()))
        block.push_back(0);

    auto next = codewords.begin();
    for (int i = 0; i < DataCount(m_blocks.back()); ++i)
        for (CodewordBlock& block : m_blocks)
            if (i < DataCount(block))
                block[i] = *next++;
    for (int i = 0; i < m_checkCount; ++i)
        for (CodewordBlock& block : m_blocks)
            block[DataCount(block) + i] = *next++;
}

// What an even division leaves over belongs to no block.
void CodewordBlockSet::DealInSequence(std::span<const std::uint8_t> codewords)
{
    auto next = codewords.begin();
    for (CodewordBlock& block : m_blocks)
        for (std::uint8_t& codeword : std::span(block).first(DataCount(block)))
            codeword = *next++;
    for (CodewordBlock& block : m_blocks)
        for (std::uint8_t& codeword : std::span(block).last(m_checkCount))
            codeword = *next++;
}

std::optional<float> CodewordBlockSet::CorrectAll()
{
    const Galois::ReedSolomonCode code{
        .field = kField, .firstRoot = 0, .checkCount = m_checkCount, .capacity = m_capacity};
    int corrected = 0;
    bool failed = false;
    for (CodewordBlock& block : m_blocks)
    {
        const std::optional<int> errors = Galois::CorrectErrors(code, block);
        corrected += errors.value_or(0);
        failed |= !errors;
    }
    if (failed)
        return std::nullopt;
    return static_cast<float>(corrected) / static_cast<float>(m_capacity * std::ssize(m_blocks));
}

std::vector<std::uint8_t> CodewordBlockSet::DataCodewords() const
{
    std::vector<std::uint8_t> data;
    for (const CodewordBlock& block : m_blocks)
        data.insert(data.end(), block.begin(), block.end() - m_checkCount);
    return data;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
