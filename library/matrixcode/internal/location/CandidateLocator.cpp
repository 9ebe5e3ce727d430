#include "matrixcode/internal/location/CandidateLocator.h"

#include "imaging/filters/Convolution.h"
#include "imaging/statistics/AutoThreshold.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// The image is halved until its shorter side is no longer than this.
constexpr int kTopLevelSide = 30;

/// A level is not searched if its shorter side is this long.
constexpr int kSkippedLevelSide = 300;

/// Nine modules of three pixels.
constexpr int kSmallestSymbolSide = 27;

constexpr int kLargestSpeck = 60;
constexpr float kLeastFill = 0.01f;
constexpr int kPromotionShift = 2;

bool TouchesBorder(const BlobExtremes& blob, const PixelView& image)
{
    return blob.left.x == 0 || blob.top.y == 0 || blob.right.x == image.width - 1 || blob.bottom.y == image.height - 1;
}

} // namespace

PyramidLevels ChoosePyramidLevels(int width, int height, const MatrixCodeSettings& settings)
{
    PyramidLevels levels;
    for (int side = std::min(width, height); side > kTopLevelSide; side /= 2)
    {
        ++levels.count;
        levels.firstSearched += side >= kSkippedLevelSide;
    }
    levels.count = std::min(levels.count, settings.maxNumPyramidLevels_);

    // A pyramid that the settings keep low is still searched at its top.
    levels.firstSearched = std::min({levels.firstSearched, settings.maxNumSkippedLocationLevels_, levels.count - 1});
    return levels;
}

std::vector<MatrixCodeCandidate> CandidateLocator::Locate(const ImagePyramid& pyramid, const Strategy& strategy)
{
    m_candidates.clear();
    for (int level = m_levels.count - 1; level >= 0; --level)
    {
        m_context.CheckTimeOut();
        PromoteCandidates(PixelView(pyramid.Level(level)));
        if (level >= m_levels.firstSearched)
            LevelSearch(pyramid.GreyLevel(level), level, strategy);
    }

    for (MatrixCodeCandidate& candidate : m_candidates)
        ClampCandidateCorners(candidate.corners, m_context.roi.GetWidth(), m_context.roi.GetHeight());
    std::stable_sort(m_candidates.begin(), m_candidates.end(), [](auto& a, auto& b) { return a.score > b.score; });
    return std::move(m_candidates);
}

void CandidateLocator::PromoteCandidates(const PixelView& image)
{
    for (MatrixCodeCandidate& candidate : m_candidates)
    {
        for (Point& corner : candidate.corners.corners)
            corner = corner * 2;
        candidate.score = Improve(image, candidate.corners, kPromotionShift, m_context);
    }
}

void CandidateLocator::LevelSearch(const EROIBW8& image, int level, const Strategy& strategy)
{
    EncodeBlobs(image, level, strategy.segmentation);
    const PixelView pixels(image);
    for (const ECodedImageObject* blob = m_codedImage.FirstObject(); blob; blob = m_codedImage.NextObject(blob))
    {
        const BlobExtremes extremes = BlobExtremePoints(*blob);
        if (extremes.area <= kLargestSpeck || (!strategy.enclosesEveryBlob && TouchesBorder(extremes, pixels)))
            continue;

        m_context.CheckTimeOut();
        const BlobOutline outline = CandidateFromBlob(m_codedImage, *blob, extremes, strategy.enclosesEveryBlob);
        if (CanBeSymbol(outline, extremes.area, pixels))
            AddCandidate(pixels, level, outline);
    }
}

void CandidateLocator::EncodeBlobs(const EROIBW8& image, int level, Segmentation segmentation)
{
    EImageBW8 &gradient = m_gradients[level], &binary = m_binaries[level];
    const EROIBW8* coded = &image;
    if (segmentation == Segmentation::Gradient || segmentation == Segmentation::LocalGradient)
    {
        gradient.SetSize(&image);
        ZarnImage::ConvolGradient(&image, &gradient);
        coded = &gradient;
    }

    int threshold = kBinaryThreshold;
    if (segmentation == Segmentation::LocalGradient)
    {
        binary.SetSize(&image);
        LocalBinarize(gradient, binary, m_context.settings.locationLocalBinHalfKSize_,
                      m_context.settings.locationLocalBinNoise_);
        coded = &binary;
    }
    else if (segmentation != Segmentation::Binary)
    {
        threshold = m_locationThreshold = ZarnImage::AutoThreshold(coded, EThresholdMode_MinResidue).Value;
    }

    m_context.CheckTimeOut();
    m_codedImage.SetThreshold(threshold);
    m_codedImage.BuildObjects(coded);
}

bool CandidateLocator::CanBeSymbol(const BlobOutline& outline, int blobArea, const PixelView& image) const
{
    const auto isInside = [&](Point corner) {
        return corner.x >= 0 && corner.y >= 0 && corner.x < float(image.width) && corner.y < float(image.height);
    };
    const auto [shorter, longer] = std::minmax(outline.width, outline.height);
    const int smallestArea = kSmallestSymbolSide * kSmallestSymbolSide >> m_levels.firstSearched;
    const float area = shorter * longer;
    return longer <= m_context.settings.maxHeightWidthRatio_ * shorter && area >= static_cast<float>(smallestArea) &&
           kLeastFill * area <= static_cast<float>(blobArea) &&
           std::all_of(outline.corners.corners.begin(), outline.corners.corners.end(), isInside);
}

void CandidateLocator::AddCandidate(const PixelView& image, int level, const BlobOutline& outline)
{
    const int shiftOfLevel = 1 << std::max(0, m_levels.count - level - 2);
    const int shiftOfSize = 1 + static_cast<int>(std::min(outline.width, outline.height) / kSmallestSymbolSide);
    Quad corners = outline.corners;
    const float score = Improve(image, corners, std::min(shiftOfLevel, shiftOfSize), m_context);
    if (IsTooSkewed(corners, m_context.settings.maxSkew_))
        return;

    const auto same = std::find_if(m_candidates.begin(), m_candidates.end(),
                                   [&](const auto& earlier) { return IsSameCandidate(earlier.corners, corners); });
    if (same == m_candidates.end())
        m_candidates.push_back({corners, score, CandidateThreshold(image, outline.corners)});
    else if (same->score < score)
        *same = {corners, score, CandidateThreshold(image, outline.corners)};
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
