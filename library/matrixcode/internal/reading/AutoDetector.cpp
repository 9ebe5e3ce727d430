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
void EraseSpecks(EROIBW8& image, const ReadContext& context)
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

bool MakeAutoDetectRegion(const EROIBW8& image, EImageBW8& made, EMatrixCodeContrastMode contrast, DeviceRect region,
                          const ReadContext& context)
{
    // The binary level of a pixel depends on the grey levels within the half-size of the binarization's window, and
    // whether it is a speck on the binary pixels within a speck's size more: a blob that reaches beyond that has more
    // pixels than a speck. So the region, widened by both, is made as the whole image would be, each pixel of the
    // region to the bit; a window as large as the whole image's, which its size may shorten, needs that many pixels.
    // Making the whole image for each band and contrast took half of a read without a symbol.
    const int width = image.GetWidth(), height = image.GetHeight();
    const int half = std::min(context.settings.preprocLocalBinHalfKSize_, (std::min(width, height) - 1) / 2);
    const auto widened = [&](DeviceRect rect, int by, int leastSide) {
        const auto span = [&](int from, int to, int size) {
            from = std::max(from - by, 0);
            to = std::min(to + by, size);
            to = std::min(to + std::max(leastSide - (to - from), 0), size);
            from = std::max(from - std::max(leastSide - (to - from), 0), 0);
            return std::pair{from, to};
        };
        const auto [x0, x1] = span(rect.left, rect.Right(), width);
        const auto [y0, y1] = span(rect.top, rect.Bottom(), height);
        return DeviceRect{x0, y0, x1 - x0, y1 - y0};
    };
    const DeviceRect inked = widened(region, kLargestSpeck + 1, 0), binarized = widened(inked, half, 2 * half + 1);
    if (int64_t{binarized.width} * binarized.height * 2 > int64_t{width} * height)
        return false;

    if (made.GetWidth() != width || made.GetHeight() != height)
        made.SetSize(&image);
    const EROIBW8 source(const_cast<EROIBW8*>(&image), binarized.left, binarized.top, binarized.width,
                         binarized.height);
    EROIBW8 binary(&made, binarized.left, binarized.top, binarized.width, binarized.height);
    BinarizeInk(source, binary, contrast, context.settings);
    EROIBW8 specks(&made, inked.left, inked.top, inked.width, inked.height);
    EraseSpecks(specks, context);
    return true;
}

Attempt AutoDetector::AutoDetectCandidate(const Quad& outline, const SizeHypothesis& hypothesis)
{
    if (hypothesis.size == ELogicalSize_Unknown || hypothesis.contrast == EMatrixCodeContrastMode_Unknown)
        return std::nullopt;

    const Quad centres = ModuleCentreCorners(outline, SideCounts::Of(outline, SizeOf(hypothesis.size)));
    std::vector<int32_t> sizes{hypothesis.size};
    if (!m_context.AllowsManySizes())
        sizes.assign(m_context.params.LogicalSizes.begin(), m_context.params.LogicalSizes.end());
    const PixelView image = PrepareAutoDetectImage(hypothesis.contrast, SampledRegion(centres, sizes));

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

DeviceRect AutoDetector::SampledRegion(const Quad& centres, const std::vector<int32_t>& sizes) const
{
    int largestBox = 0;
    for (const int32_t size : sizes)
        largestBox = std::max(largestBox, SamplingBoxSide(centres, SizeOf(static_cast<ELogicalSize>(size))));
    float left = centres[0].x, top = centres[0].y, right = left, bottom = top;
    for (const Point& corner : centres.corners)
    {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    const int margin = largestBox + 2;
    const auto within = [](float value, int least, int most) {
        return static_cast<int>(std::clamp(value, static_cast<float>(least), static_cast<float>(most)));
    };
    const int x0 = within(std::floor(left) - float(margin), 0, m_image.GetWidth()),
              y0 = within(std::floor(top) - float(margin), 0, m_image.GetHeight()),
              x1 = within(std::ceil(right) + float(margin + 1), 0, m_image.GetWidth()),
              y1 = within(std::ceil(bottom) + float(margin + 1), 0, m_image.GetHeight());
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelView AutoDetector::PrepareAutoDetectImage(EMatrixCodeContrastMode contrast, DeviceRect region)
{
    if (region.IsEmpty() || !MakeAutoDetectRegion(m_image, m_madeImages.Part(), contrast, region, m_context))
        return MakeWholeAutoDetectImage(contrast);
    return PixelView(m_madeImages.Part());
}

PixelView AutoDetector::MakeWholeAutoDetectImage(EMatrixCodeContrastMode contrast)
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
