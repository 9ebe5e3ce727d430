#pragma once

#include "qrcode/internal/decoder/SymbolFormat.h"

#include <span>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The Reed-Solomon blocks of one symbol.
class CodewordBlockSet
{
public:
    /// Deals out all of a symbol's codewords, given in the order of their placement. The model must have the version.
    CodewordBlockSet(SymbolModel model, int version, EQRCodeLevel level, std::span<const std::uint8_t> codewords);

    /// Corrects every block that can be corrected. Returns the share of the symbol's capacity that this used, 0 to 1,
    /// or nothing if a block failed.
    std::optional<float> CorrectAll();

    /// The data codewords of all blocks: the bit stream.
    std::vector<std::uint8_t> DataCodewords() const;

private:
    /// Data codewords, then check codewords.
    using CodewordBlock = std::vector<std::uint8_t>;

    int DataCount(const CodewordBlock& block) const { return static_cast<int>(block.size()) - m_checkCount; }
    void DealInterleaved(std::span<const std::uint8_t> codewords);
    void DealInSequence(std::span<const std::uint8_t> codewords);

    std::vector<CodewordBlock> m_blocks;
    int m_checkCount = 0; // of each block
    int m_capacity = 0;   // of each block
};

} // namespace Veltrane::Ambrix::ZarnQRCode
