#include "matrixcode/internal/reading/AutoDetector.h"

#include "core/engine/Checks.h"
#include "matrixcode/internal/hypotheses/BorderModel.h"
#include "matrixcode/internal/reading/SearchFilter.h"

#include <bit>
#include <cstring>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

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

void SpeckFinder::Find(const PixelView& rows)
{
    m_runs.clear();
    std::size_t above = 0, aboveEnd = 0;
    for (int y = 0; y < rows.height; ++y)
    {
        LightBits(rows.Row(y), rows.width);
        const std::size_t rowStart = m_runs.size();
        for (int x = NextBit(0, rows.width, 0); x < rows.width; x = NextBit(x, rows.width, 0))
        {
            const int first = x;
            x = NextBit(x, rows.width, ~uint64_t{0});
            const int index = static_cast<int>(m_runs.size());
            Run& run = m_runs.emplace_back(); // field by field: a copy of a whole record stalls on its stores
            run.y = run.top = y;
            run.first = first;
            run.end = x;
            run.parent = index;
            run.pixels = std::min(x - first, kLargestSpeck + 1);
            while (above < aboveEnd && m_runs[above].end < first)
                ++above;
            for (std::size_t other = above; other < aboveEnd && m_runs[other].first <= x; ++other)
                Join(index, static_cast<int>(other));
        }
        above = rowStart;
        aboveEnd = m_runs.size();
    }
}

// Eight pixels at a time: the high bit of a byte is kept where one of the others is set too, and the eight high bits
// are gathered into a byte by a multiplication.
void SpeckFinder::LightBits(const uint8_t* row, int width)
{
    constexpr uint64_t kHigh = 0x8080808080808080, kLow = 0x7F7F7F7F7F7F7F7F, kGather = 0x0102040810204080;
    static_assert(kBinaryThreshold == 128);
    m_bits.assign((std::size_t(width) + 63) / 64, 0);
    int x = 0;
    for (; x + 8 <= width; x += 8)
    {
        uint64_t eight;
        std::memcpy(&eight, row + x, sizeof eight);
        const uint64_t light = eight & ((eight & kLow) + kLow) & kHigh;
        m_bits[x / 64] |= ((light >> 7) * kGather >> 56) << (x % 64);
    }
    for (; x < width; ++x)
        m_bits[x / 64] |= uint64_t{row[x] > kBinaryThreshold} << (x % 64);
}

void SpeckFinder::LetGoOfLargeRuns()
{
    // Those of a candidate's region, kept, stay well below the peak of a read.
    constexpr std::size_t kMostKeptBytes = kMappedBlockBytes / 4;
    if (m_runs.capacity() * sizeof(Run) > kMostKeptBytes)
        m_runs = {};
}

int SpeckFinder::NextBit(int x, int width, uint64_t mask) const
{
    if (x >= width)
        return width;
    std::size_t word = std::size_t(x) / 64;
    uint64_t bits = (m_bits[word] ^ mask) & (~uint64_t{0} << (x % 64));
    while (bits == 0)
    {
        if (++word == m_bits.size())
            return width;
        bits = m_bits[word] ^ mask;
    }
    return std::min(static_cast<int>(word * 64) + std::countr_zero(bits), width);
}

int SpeckFinder::Root(int index)
{
    while (m_runs[index].parent != index)
        index = m_runs[index].parent = m_runs[m_runs[index].parent].parent;
    return index;
}

void SpeckFinder::Join(int one, int other)
{
    one = Root(one), other = Root(other);
    if (one == other)
        return;
    Run &kept = m_runs[std::min(one, other)], &joined = m_runs[std::max(one, other)];
    joined.parent = std::min(one, other);
    kept.pixels = std::min(kept.pixels + joined.pixels, kLargestSpeck + 1);
    kept.top = std::min(kept.top, joined.top);
}

// Works in strips, so that a large noisy image does not fill the memory with runs. A strip answers for the blobs that
// begin in it, and is coded with enough rows around it to see all of a speck: a blob that reaches beyond them has more
// pixels than a speck.
void EraseSpecks(EROIBW8& image, const ReadContext& context, SpeckFinder& specks)
{
    constexpr int kStripHeight = 256;
    const PixelView pixels = CheckedView(&image);
    for (int first = 0; first < pixels.RowCount(); first += kStripHeight)
    {
        context.CheckTimeOut();
        const int top = std::max(first - 1, 0), end = std::min(first + kStripHeight + kLargestSpeck, pixels.height);
        const PixelView rows = pixels.Part(0, top, pixels.width, end - top);
        specks.Find(rows);
        specks.ForEachSpeckRun(first - top, first - top + kStripHeight,
                               [&](int y, int x, int length) { std::fill_n(&rows.At(x, y), length, 0); });
    }
    specks.LetGoOfLargeRuns();
}

bool MakeAutoDetectRegion(const EROIBW8& image, EImageBW8& made, SpeckFinder& specks, EMatrixCodeContrastMode contrast,
                          DeviceRect region, const ReadContext& context)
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
    EROIBW8 inkedPart(&made, inked.left, inked.top, inked.width, inked.height);
    EraseSpecks(inkedPart, context, specks);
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
    if (region.IsEmpty() ||
        !MakeAutoDetectRegion(m_image, m_madeImages.Part(), m_madeImages.Specks(), contrast, region, m_context))
        return MakeWholeAutoDetectImage(contrast);
    return PixelView(m_madeImages.Part());
}

PixelView AutoDetector::MakeWholeAutoDetectImage(EMatrixCodeContrastMode contrast)
{
    return m_madeImages.Get(m_pixels, contrast, m_image, [&](EImageBW8& image) {
        BinarizeInk(m_image, image, contrast, m_context.settings);
        EraseSpecks(image, m_context, m_madeImages.Specks());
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
