#include "matrixcode/internal/decoder/GridDecoder.h"

#include "core/EException.h"
#include "matrixcode/internal/decoder/Ecc140.h"
#include "matrixcode/internal/decoder/Ecc200.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

void GridDecoder::SetLogicalSize(ELogicalSize size)
{
    if (size != m_logicalSize)
    {
        m_size = SizeOf(size);
        m_logicalSize = m_size.columns > 0 ? size : ELogicalSize_Unknown;
        m_blank = ModuleGrid(m_size);
        m_codewords.clear();
    }
    m_grid = m_blank;
}

const Placement& GridDecoder::CurrentPlacement()
{
    Placement& placement = m_placements[m_logicalSize];
    if (placement.empty())
        placement = m_size.IsEcc200() ? BuildPlacement(m_size) : BuildEcc140Placement(m_size);
    return placement;
}

EError GridDecoder::ReadCodewords()
{
    m_correctedModules = 0;
    m_unusedErrorCorrection = 0;
    if (m_logicalSize == ELogicalSize_Unknown)
        return EError_UnknownSymbolSize;

    m_grid.RestoreSampledGrid();
    m_codewords = m_grid.ExtractBits(CurrentPlacement());
    if (!m_size.IsEcc200())
    {
        ApplyMasterRandomStream(m_codewords);
        return EError_Ok;
    }

    const std::optional<float> unused = CorrectBlocks(m_codewords, m_size);
    if (!unused)
    {
        m_codewords.clear();
        return EError_UncorrectableErrors;
    }
    m_unusedErrorCorrection = *unused;
    m_correctedModules = m_grid.MarkCorrections(CurrentPlacement(), m_codewords);
    return EError_Ok;
}

EError GridDecoder::DecodeCodewords(std::string& text)
{
    text.clear();
    if (m_codewords.empty())
        return EError_UnknownSymbolSize;
    if (!m_size.IsEcc200())
        return DecodeOddSize(text);

    m_family = EFamily_ECC200;
    text = DecodeEncodations(std::span(m_codewords).first(m_size.dataCodewords));
    return EError_Ok;
}

EError GridDecoder::DecodeOddSize(std::string& text)
{
    const Placement& placement = CurrentPlacement();
    Ecc140Result result = DecodeEcc140(m_codewords, static_cast<int>(placement.size()));
    m_family = result.family;
    if (result.error != EError_Ok)
        return result.error;

    if (!result.correctedBits.empty())
    {
        ApplyMasterRandomStream(result.correctedBits);
        m_grid.RestoreSampledGrid();
        m_correctedModules = m_grid.MarkCorrections(placement, result.correctedBits);
    }
    m_unusedErrorCorrection = result.capacity ? 1 - static_cast<float>(m_correctedModules) / *result.capacity : 1;
    text = std::move(result.text);
    return EError_Ok;
}

void GridDecoder::FinishRead(bool decoded, std::optional<ELogicalSize> firstGoodHypothesis)
{
    if (decoded)
        return;
    if (!firstGoodHypothesis)
        throw EException(EError_CouldNotLocateMatrixCode);
    SetLogicalSize(*firstGoodHypothesis);
    throw EException(m_logicalSize == ELogicalSize_Unknown ? EError_UnknownSymbolSize : EError_CouldNotDecodeSymbol);
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
