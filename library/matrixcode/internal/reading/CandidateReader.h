#pragma once

#include "matrixcode/internal/reading/AutoDetector.h"
#include "matrixcode/internal/reading/GridSearch.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// Reads the candidates of one prepared pyramid. For each it forms hypotheses, and makes a fixed series of attempts
/// with them, the cheapest first.
class CandidateReader
{
public:
    /// The pyramid must stay as it is.
    CandidateReader(const ImagePyramid& pyramid, Preparation preparation, GridDecoder& decoder,
                    const ReadContext& context);

    /// The first symbol that the search parameters allow.
    Attempt ReadCandidates(const std::vector<MatrixCodeCandidate>& candidates);

    /// The size of the first hypothesis of the best candidate that reached the acceptance score.
    std::optional<ELogicalSize> FirstGoodHypothesis() const { return m_firstGoodHypothesis; }

private:
    /// Makes a candidate the current one. False if it has no clock track, or is too small for every allowed size.
    bool Examine(const MatrixCodeCandidate& candidate);
    void NoteFirstGoodHypothesis();

    /// @name The attempts, in their order
    /// @{
    Attempt TryCorners();
    Attempt TryMeasuredGrids();
    Attempt TryEstimatedSize();
    Attempt TryRegularGrids();
    Attempt TryNeighbouringIndices();
    Attempt TryNeighbouringSizes();
    Attempt TryAutoDetect();
    /// @}

    /// Measuring the timing sides can change the size of the hypothesis.
    Attempt TryMeasuredGrid(SizeHypothesis& hypothesis);

    template <class Try>
    Attempt TryEachHypothesis(Try attempt);

    GridSearch Grids() const;
    Attempt Allowed(Attempt symbol) const;

    const ImagePyramid& m_pyramid;
    const EROIBW8& m_image;
    Preparation m_preparation;
    GridDecoder& m_decoder;
    const ReadContext& m_context;
    AutoDetector m_autoDetector;
    std::optional<ELogicalSize> m_firstGoodHypothesis;

    MatrixCodeCandidate m_candidate;
    SideFit m_sideFit;
    std::vector<SizeHypothesis> m_hypotheses;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
