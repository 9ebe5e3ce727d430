#include "matrixcode/internal/reading/AutoDetector.h"

#include "matrixcode/internal/hypotheses/BorderModel.h"
#include "matrixcode/internal/images/ImageOperations.h"
#include "matrixcode/internal/location/BlobOutline.h"
#include "matrixcode/internal/reading/SearchFilter.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kLargestSpeck = 20;

BorderModel SampleBorder(const PixelView& image, const Quad& centres, SideCounts counts, int boxSide)
{
    BorderModel border(counts);
    for (int side = 0; side < kNumSides; ++side)
        for (int position = 0, last = counts[side] - 1; position < last; ++position)
        {
            const Point at =
                (centres[side + 1] * float(position) + centres[side] * float(last - position)) / float(last);
            if (const float mean = BoxMean(image, Rounded(at), boxSide); mean != kNotSampled)
                border.Add(side, position, mean);
        }
    return border;
}

} // namespace

// Works in strips, so that a large noisy image neither fills the memory with runs nor outlasts the time-out. A strip
// answers for the blobs that begin in it, and is coded with enough rows around it to see all of a speck.
void EraseSpecks(EImageBW8& image, const ReadContext& context)
{
    constexpr int kStripHeight = 256;
    ECodedImage codedImage;
    codedImage.SetThreshold(kBinaryThreshold);
    for (int first = 0; first < image.GetHeight(); first += kStripHeight)
    {
        context.CheckTimeOut();
        const int top = std::max(first - 1, 0), end = std::min(first + kStripHeight + kLargestSpeck, image.GetHeight());
        const EROIBW8 rows(&image, 0, top, image.GetWidth(), end - top);
        codedImage.BuildObjects(&rows);
        for (const ECodedImageObject* blob = codedImage.FirstObject(); blob; blob = codedImage.NextObject(blob))
        {
            const int start = top + blob->FirstRun->Y;
            if (start >= first && start < first + kStripHeight && BlobExtremePoints(*blob).area <= kLargestSpeck)
                for (const ECodedImageRun& run : *blob)
                    std::fill_n(rows.PixelAt(run.X, run.Y), run.Length, 0);
        }
    }
}

Attempt AutoDetector::AutoDetectCandidate(const Quad& outline, const SizeHypothesis& hypothesis)
{
    if (hypothesis.size == ELogicalSize_Unknown || hypothesis.contrast == EMatrixCodeContrastMode_Unknown)
        return std::nullopt;

    const PixelView image = PrepareAutoDetectImage(hypothesis.contrast);
    const Quad centres = ModuleCentreCorners(outline, SideCounts::Of(outline, SizeOf(hypothesis.size)));
    std::vector<int32_t> sizes{hypothesis.size};
    if (!m_context.AllowsManySizes())
        sizes.assign(m_context.params.LogicalSizes.begin(), m_context.params.LogicalSizes.end());

    SizeHypothesis model = hypothesis;
    model.contrast = EMatrixCodeContrastMode_WhiteOnBlack;
    for (const int32_t size : sizes)
        for (int orientation = 0; orientation < kNumSides; ++orientation)
        {
            Attempt symbol = AutoDetect(image, centres.StartingAt(FirstTimingSideOf(orientation)),
                                        static_cast<ELogicalSize>(size), model);
            if (symbol)
                symbol->contrast = hypothesis.contrast;
            if (Attempt allowed = FilterBySearchParams(std::move(symbol), m_preparation, m_context))
                return allowed;
        }
    return std::nullopt;
}

PixelView AutoDetector::PrepareAutoDetectImage(EMatrixCodeContrastMode contrast)
{
    return m_madeImages.Get(m_pixels, contrast, m_image, [&](EImageBW8& image) {
        BinarizeInk(m_image, image, contrast, m_context.settings);
        EraseSpecks(image, m_context);
    });
}

Attempt AutoDetector::AutoDetect(const PixelView& image, const Quad& centres, ELogicalSize size, SizeHypothesis& model)
{
    m_context.CheckTimeOut();
    const int boxSide = SamplingBoxSide(centres, SizeOf(size));
    if (boxSide == 0)
        return std::nullopt;

    const BorderModel border = SampleBorder(image, centres, SideCounts::Of(centres, SizeOf(size)), boxSide);
    bool suits = !m_context.WorkingContrast();
    for (int side = 0; side < kNumSides; ++side)
        suits |= border.Correlation(side) > 0;
    if (suits)
    {
        model.size = size;
        model.readingThreshold = border.Threshold(model.contrast);
    }

    return StableDecoder(m_decoder, model, m_context).Decode(centres, [&](EFlipping flipping) {
        return SampleGridBilinear(image, InGridOrder(centres, flipping), SizeOf(model.size));
    });
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
