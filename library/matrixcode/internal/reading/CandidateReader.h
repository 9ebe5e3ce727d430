#pragma once

#include "matrixcode/internal/reading/AutoDetector.h"
#include "matrixcode/internal/reading/DistinctImages.h"
#include "matrixcode/internal/reading/FailedCandidates.h"
#include "matrixcode/internal/reading/GridSearch.h"

#include <memory_resource>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// What a read keeps of its passes, so that it does nothing twice on the same pixels, and the stores that its searches
/// reuse. Each is bounded by a share of the image, so that a read's memory follows the image that it reads.
///
/// The small entries that a read keeps to its end come from a pool of its own. Among the buffers that its passes take
/// and give back, each would split a freed buffer, too small then for the next, and the heap would grow by a buffer a
/// pass.
struct ReadMemory
{
    explicit ReadMemory(const EROIBW8& roi);

    std::pmr::monotonic_buffer_resource pool;
    DistinctImages images;
    FailedCandidates failedCandidates;
    FailedGridSearches failedGridSearches;
    AutoDetectImages autoDetectImages;
    GridDigestSet triedGrids;
};

/// Reads the candidates of one prepared pyramid. For each it forms hypotheses, and makes a fixed series of attempts
/// with them, the cheapest first.
class CandidateReader
{
public:
    /// The pyramid must stay as it is, and be the image given.
    CandidateReader(const ImagePyramid& pyramid, const PreparedImage& image, GridDecoder& decoder,
                    const ReadContext& context, ReadMemory& memory);

    /// The first symbol that the search parameters allow. Skips the candidates that failed before on the same pixels,
    /// and adds those that fail now.
    Attempt ReadCandidates(const std::vector<MatrixCodeCandidate>& candidates);

    /// The size of the first hypothesis of the best candidate that reached the acceptance score.
    std::optional<ELogicalSize> FirstGoodHypothesis() const { return m_firstGoodHypothesis; }

private:
    /// Makes a candidate the current one. False if it has no clock track, or is too small for every allowed size.
    bool Examine(const MatrixCodeCandidate& candidate);
    /// Nothing if the candidate's examination failed.
    FailedCandidates::Outcome FirstGoodHypothesisOf() const;

    /// None if all attempts fail.
    Attempt Read(const MatrixCodeCandidate& candidate, bool isFirst);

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
    PreparedImage m_preparedImage;
    Preparation m_preparation;
    GridDecoder& m_decoder;
    const ReadContext& m_context;
    ReadMemory& m_memory;
    AutoDetector m_autoDetector;
    std::optional<ELogicalSize> m_firstGoodHypothesis;

    MatrixCodeCandidate m_candidate;
    SideFit m_sideFit;
    std::vector<SizeHypothesis> m_hypotheses;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
