#pragma once

#include "matrixcode/EMatrixCode.h"
#include "matrixcode/internal/decoder/GridDecoder.h"
#include "matrixcode/internal/location/CandidateLocator.h"
#include "matrixcode/internal/reading/DecodedSymbol.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

struct ReadMemory;

/// The engine of a reader. For one strategy after another it prepares the image (images/), finds candidates in it
/// (location/), measures their sides (sides/), guesses at their sizes (hypotheses/), and samples them (reading/) until
/// a grid decodes (decoder/). geometry/Quad.h tells how all of them number corners and sides.
///
/// No read depends on an earlier one, and none keeps its images after it.
class MatrixCodeDecoder
{
public:
    /// Throws as EMatrixCodeReader::Read does.
    EMatrixCode ReadSymbol(const EROIBW8& roi, const MatrixCodeSettings& settings, const MatrixCodeSearchParams& params,
                           Purpose purpose);

    /// After a successful read, the one that found the symbol.
    int32_t LastPreprocessingMode() const { return m_mode; }

private:
    Attempt AutoReadSymbol(CandidateLocator& locator, ReadMemory& memory, const ReadContext& context);
    Attempt ReadInBands(const std::vector<MatrixCodeCandidate>& candidates, Sweep bands, ReadMemory& memory,
                        const ReadContext& context);
    Attempt ReadPrepared(const std::vector<MatrixCodeCandidate>& candidates, ReadMemory& memory,
                         const ReadContext& context);
    static EMatrixCode MakeResult(const DecodedSymbol& symbol, int locationThreshold, const ReadContext& context);

    ImagePyramid m_pyramid;
    GridDecoder m_gridDecoder;
    int32_t m_mode = 0;
    std::optional<ELogicalSize> m_firstGoodHypothesis;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
