#include "qrcode/internal/decoder/SymbolDecoder.h"

#include "qrcode/internal/decoder/BitStreamParser.h"
#include "qrcode/internal/decoder/CodewordBlockSet.h"
#include "qrcode/internal/decoder/ModulePlacement.h"

#include <algorithm>
#include <bit>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// The attempts double with every doubtful module, so only the least certain ones are retried.
constexpr std::size_t kMostDoubtfulModules = 10;

DecodedSymbol Attempt(const Grid2D<bool>& modules, const Grid2D<bool>& functionMap, int version,
                      const SymbolFormat& format)
{
    CodewordBlockSet blocks(format.model, version, TranslateQRCodeLevel(format.level),
                            CollectCodewords(modules, functionMap, format));
    const std::optional<float> ratio = blocks.CorrectAll();
    ParsedBitStream parsed = ParseBitStream(blocks.DataCodewords(), format.model, version);
    return {version, format, std::move(parsed.stream), parsed.wellFormed ? ratio : std::nullopt};
}

/// The sets of modules to invert, as bit masks: each module alone, then the combinations of all but the last.
std::vector<unsigned> RetrySets(std::size_t moduleCount)
{
    std::vector<unsigned> sets;
    for (std::size_t i = 0; i < moduleCount; ++i)
        sets.push_back(1u << i);
    for (unsigned set = 1; set < (1u << moduleCount) / 2; ++set)
        if (!std::has_single_bit(set))
            sets.push_back(set);
    return sets;
}

} // namespace

EQRCode DecodedSymbol::ToResult(const EQRCodeGeometry& geometry) const
{
    return EQRCode(TranslateQRCodeModel(format.model), version, TranslateQRCodeLevel(format.level), geometry, stream,
                   UnusedErrorCorrection());
}

SymbolDecoder::SymbolDecoder(Grid2D<bool> modules, Grid2D<float> confidence)
    : m_modules(std::move(modules)), m_confidence(std::move(confidence)),
      m_version((m_modules.Size() - ModuleCount(0)) / 4)
{
}

std::optional<DecodedSymbol> SymbolDecoder::Decode(int allowedModels) const
{
    if (m_version < 1 || m_version > LastVersion(kModel2) || m_modules.Size() != ModuleCount(m_version))
        return std::nullopt;
    return Decode(ReadFormatInformation(m_modules), allowedModels);
}

std::optional<DecodedSymbol> SymbolDecoder::Decode(const std::vector<SymbolFormat>& formats, int allowedModels) const
{
    if (m_version < 1 || m_version > LastVersion(kModel2) || m_modules.Size() != ModuleCount(m_version))
        return std::nullopt;

    // Some format words of Model 1, seen mirrored, are also valid words of an upright symbol: only the data can tell.
    std::optional<DecodedSymbol> firstFailure;
    for (const SymbolFormat& format : formats)
    {
        DecodedSymbol symbol = DecodeAs(format, allowedModels);
        if (symbol.ratio)
            return symbol;
        if (!firstFailure)
            firstFailure = std::move(symbol);
    }
    return firstFailure;
}

DecodedSymbol SymbolDecoder::DecodeAs(const SymbolFormat& format, int allowedModels) const
{
    if (m_version > LastVersion(format.model) || (allowedModels & format.model) == 0)
        return {m_version, format, {}, std::nullopt};

    const Grid2D<bool> functionMap = FunctionPatternMap{m_version, format.model}.Mark();
    DecodedSymbol symbol = Attempt(m_modules, functionMap, m_version, format);

    const std::vector<DoubtfulModule> doubtful = DoubtfulModules();
    for (const unsigned set : RetrySets(doubtful.size()))
    {
        if (symbol.ratio && !symbol.stream.GetParts().empty())
            break;
        Grid2D<bool> modules = m_modules;
        for (std::size_t i = 0; i < doubtful.size(); ++i)
            if (set >> i & 1)
                modules(doubtful[i].x, doubtful[i].y).flip();
        symbol = Attempt(modules, functionMap, m_version, format);
    }
    return symbol;
}

std::vector<SymbolDecoder::DoubtfulModule> SymbolDecoder::DoubtfulModules() const
{
    std::vector<DoubtfulModule> doubtful;
    for (int x = 0; x < m_confidence.Size(); ++x)
        for (int y = 0; y < m_confidence.Size(); ++y)
            if (m_confidence(x, y) < m_lowConfidenceThreshold)
                doubtful.push_back({x, y, m_confidence(x, y)});
    std::stable_sort(doubtful.begin(), doubtful.end(),
                     [](const DoubtfulModule& a, const DoubtfulModule& b) { return a.confidence < b.confidence; });
    doubtful.resize(std::min(doubtful.size(), kMostDoubtfulModules));
    return doubtful;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
