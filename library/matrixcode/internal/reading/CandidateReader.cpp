#include "matrixcode/internal/reading/CandidateReader.h"

#include "matrixcode/internal/reading/SearchFilter.h"
#include "matrixcode/internal/sides/SizeEstimation.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

std::size_t BytesOf(const EROIBW8& roi)
{
    return std::size_t(roi.GetWidth()) * std::size_t(roi.GetHeight());
}

} // namespace

ReadMemory::ReadMemory(const EROIBW8& roi)
    : images(std::max(4 * BytesOf(roi), 16 * kMegabyte)),                   // four grey images, or 16 MB for small ones
      failedCandidates(std::max(BytesOf(roi) / 8, kMegabyte), &pool),       // an eighth of the image, or 1 MB
      failedGridSearches(std::max(BytesOf(roi) / 2, 4 * kMegabyte), &pool), // half the image, or 4 MB
      autoDetectImages(std::max(2 * BytesOf(roi), 16 * kMegabyte)),         // sixteen binary images, or 16 MB
      triedGrids(std::max(BytesOf(roi), kMegabyte))                         // the image, or 1 MB
{
}

CandidateReader::CandidateReader(const ImagePyramid& pyramid, const PreparedImage& image, GridDecoder& decoder,
                                 const ReadContext& context, ReadMemory& memory)
    : m_pyramid(pyramid), m_image(pyramid.GreyLevel(0)), m_preparedImage(image), m_preparation(image.preparation),
      m_decoder(decoder), m_context(context), m_memory(memory),
      m_autoDetector(m_image, image.pixels, image.preparation, decoder, memory.autoDetectImages, context)
{
}

Attempt CandidateReader::ReadCandidates(const std::vector<MatrixCodeCandidate>& candidates)
{
    for (const MatrixCodeCandidate& candidate : candidates)
    {
        const bool isFirst = &candidate == &candidates.front();
        if (const std::optional<FailedCandidates::Outcome> failed =
                m_memory.failedCandidates.Find(m_preparedImage, candidate))
        {
            if (isFirst)
                m_firstGoodHypothesis = *failed;
            continue;
        }
        if (Attempt symbol = Read(candidate, isFirst))
            return symbol;
    }
    return std::nullopt;
}

Attempt CandidateReader::Read(const MatrixCodeCandidate& candidate, bool isFirst)
{
    constexpr std::array kAttempts{&CandidateReader::TryCorners,
                                   &CandidateReader::TryMeasuredGrids,
                                   &CandidateReader::TryEstimatedSize,
                                   &CandidateReader::TryRegularGrids,
                                   &CandidateReader::TryNeighbouringIndices,
                                   &CandidateReader::TryNeighbouringSizes,
                                   &CandidateReader::TryAutoDetect};
    if (!Examine(candidate))
    {
        m_memory.failedCandidates.Add(m_preparedImage, candidate, std::nullopt);
        return std::nullopt;
    }

    const FailedCandidates::Outcome firstGood = FirstGoodHypothesisOf();
    if (isFirst)
        m_firstGoodHypothesis = firstGood;
    for (const auto attempt : kAttempts)
        if (Attempt symbol = (this->*attempt)())
            return symbol;
    m_memory.failedCandidates.Add(m_preparedImage, candidate, firstGood);
    return std::nullopt;
}

bool CandidateReader::Examine(const MatrixCodeCandidate& candidate)
{
    m_candidate = candidate;
    // The check of the clock tracks depends on the fit of the sides only by the first timing side that the fit gives:
    // where it would fail from every side, the fit is not made.
    std::array<std::optional<bool>, kNumSides> shows;
    const auto showsClock = [&](int firstTimingSide) {
        std::optional<bool>& known = shows[firstTimingSide];
        if (!known)
            known = ShowsClockTransitions(m_image, m_candidate, firstTimingSide);
        return *known;
    };
    if (!showsClock(0) && !showsClock(1) && !showsClock(2) && !showsClock(3))
        return false;
    m_sideFit = FitCandidateSides(m_image, m_candidate, m_context);
    if (!showsClock(m_sideFit.FirstTimingSide()))
        return false;

    AlignFreeCorners(PixelView(m_image), m_candidate.corners, m_sideFit);
    m_hypotheses = BuildSizeHypotheses(m_pyramid, m_preparation, m_candidate.corners, m_context);
    for (SizeHypothesis& hypothesis : m_hypotheses)
        if (hypothesis.contrast == EMatrixCodeContrastMode_Unknown)
            hypothesis.contrast = m_sideFit.contrast;
    return !m_hypotheses.empty();
}

FailedCandidates::Outcome CandidateReader::FirstGoodHypothesisOf() const
{
    for (const SizeHypothesis& hypothesis : m_hypotheses)
        if (hypothesis.score >= m_context.AcceptanceScore())
            return hypothesis.size;
    return std::nullopt;
}

template <class Try>
Attempt CandidateReader::TryEachHypothesis(Try attempt)
{
    for (const SizeHypothesis& hypothesis : m_hypotheses)
        if (Attempt symbol = hypothesis.size != ELogicalSize_Unknown ? attempt(hypothesis) : std::nullopt)
            return symbol;
    return std::nullopt;
}

Attempt CandidateReader::TryCorners()
{
    return TryEachHypothesis([this](const SizeHypothesis& hypothesis) -> Attempt {
        if (hypothesis.score < m_context.AcceptanceScore())
            return std::nullopt;

        const SymbolSize size = SizeOf(hypothesis.size);
        const Quad centres = ModuleCentreCorners(m_candidate.corners, SideCounts::Of(m_candidate.corners, size))
                                 .StartingAt(FirstTimingSideOf(hypothesis.orientation));
        const PixelView image(m_pyramid.Level(hypothesis.level));
        StableDecoder decoder(m_decoder, hypothesis, m_context);
        return Allowed(decoder.Decode(centres, [&](EFlipping flipping) {
            return SampleGridFromCorners(image, hypothesis.level, InGridOrder(centres, flipping), size);
        }));
    });
}

Attempt CandidateReader::TryMeasuredGrid(SizeHypothesis& hypothesis)
{
    const TimingMeasurement measured =
        MeasureTimingSides(m_image, m_candidate, m_sideFit, hypothesis.size, hypothesis.contrast);
    hypothesis.size = measured.size;
    return Allowed(Grids().SearchMeasured(hypothesis, measured.positions));
}

Attempt CandidateReader::TryMeasuredGrids()
{
    SizeHypothesis measured;
    for (const SizeHypothesis& hypothesis : m_hypotheses)
    {
        measured = hypothesis;
        if (Attempt symbol = TryMeasuredGrid(measured))
            return symbol;
    }

    // The later attempts also get the size that was counted last.
    if (measured.size != m_hypotheses.back().size)
        m_hypotheses.push_back(measured);
    return std::nullopt;
}

Attempt CandidateReader::TryEstimatedSize()
{
    if (m_preparation != Preparation::GreyBand || !m_context.AllowsManySizes())
        return std::nullopt;

    SizeHypothesis estimated = m_hypotheses.back();
    estimated.size =
        EstimateSizeFromSides(m_image, m_candidate, m_sideFit, estimated.size, estimated.contrast, m_context);
    if (estimated.size == m_hypotheses.back().size || !m_context.params.LogicalSizes.Contains(estimated.size))
        return std::nullopt;
    return TryMeasuredGrid(estimated);
}

Attempt CandidateReader::TryRegularGrids()
{
    return TryEachHypothesis(
        [this](const SizeHypothesis& hypothesis) { return Allowed(Grids().SearchRegular(hypothesis)); });
}

// Only after learning, which is what shortens the list of preprocessing modes.
Attempt CandidateReader::TryNeighbouringIndices()
{
    constexpr int kIndicesBelow = 1, kIndicesAbove = 2;
    if (std::ssize(m_context.params.PreprocessingModes) >= MatrixCodeSearchParams::kNumPreprocessingModes)
        return std::nullopt;

    return TryEachHypothesis([this](SizeHypothesis hypothesis) -> Attempt {
        const int first = hypothesis.size - kIndicesBelow, last = hypothesis.size + kIndicesAbove;
        if (first < 0 || last >= kLogicalSizeCount)
            return std::nullopt;
        for (int index = first; index <= last; ++index)
        {
            hypothesis.size = static_cast<ELogicalSize>(index);
            if (Attempt symbol = Allowed(Grids().SearchNeighbouringSizes(hypothesis)))
                return symbol;
        }
        return std::nullopt;
    });
}

Attempt CandidateReader::TryNeighbouringSizes()
{
    if (!m_context.AllowsManySizes())
        return std::nullopt;
    return TryEachHypothesis(
        [this](const SizeHypothesis& hypothesis) { return Allowed(Grids().SearchNeighbouringSizes(hypothesis)); });
}

Attempt CandidateReader::TryAutoDetect()
{
    return m_autoDetector.AutoDetectCandidate(m_candidate.corners, m_hypotheses.back());
}

GridSearch CandidateReader::Grids() const
{
    return {PixelView(m_image),
            m_candidate.corners,
            m_sideFit,
            m_decoder,
            {m_preparedImage.pixels, m_memory.failedGridSearches, m_memory.triedGrids},
            m_context};
}

Attempt CandidateReader::Allowed(Attempt symbol) const
{
    return FilterBySearchParams(std::move(symbol), m_preparation, m_context);
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
