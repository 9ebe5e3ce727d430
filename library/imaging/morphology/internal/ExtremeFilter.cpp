#include "imaging/morphology/internal/ExtremeFilter.h"

#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"

#include <algorithm>
#include <array>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/morphology/internal/ExtremeFilter.cpp"
#include "core/engine/Simd.h"

#include "imaging/filters/internal/RowBlocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using PixelHandling::Extreme;

template <Extreme extreme, class Taps>
HWY_INLINE void ReduceTaps(const Taps& taps, uint8_t* row, int length)
{
    FillRow<kLanes<uint8_t>>(row, length, [taps](int x, uint8_t* block) HWY_ATTR {
        Vector<uint8_t> result = hn::LoadU(kTag<uint8_t>, taps[0] + x);
        for (size_t i = 1; i < taps.size(); ++i)
        {
            const Vector<uint8_t> levels = hn::LoadU(kTag<uint8_t>, taps[i] + x);
            result = extreme == Extreme::Minimum ? hn::Min(result, levels) : hn::Max(result, levels);
        }
        hn::StoreU(result, kTag<uint8_t>, block);
    });
}

/// The taps stay in registers.
template <Extreme extreme, size_t count>
void ReduceFew(std::span<const uint8_t* const> taps, uint8_t* row, int length)
{
    std::array<const uint8_t*, count> few;
    std::copy_n(taps.begin(), count, few.begin());
    ReduceTaps<extreme>(few, row, length);
}

template <Extreme extreme>
void Reduce(std::span<const uint8_t* const> taps, uint8_t* row, int length)
{
    switch (taps.size())
    {
    case 2: return ReduceFew<extreme, 2>(taps, row, length);
    case 3: return ReduceFew<extreme, 3>(taps, row, length);
    case 4: return ReduceFew<extreme, 4>(taps, row, length);
    case 5: return ReduceFew<extreme, 5>(taps, row, length);
    default: return ReduceTaps<extreme>(taps, row, length);
    }
}

void ReduceRows(Extreme extreme, std::span<const uint8_t* const> taps, uint8_t* row, int length)
{
    (extreme == Extreme::Minimum ? Reduce<Extreme::Minimum> : Reduce<Extreme::Maximum>)(taps, row, length);
}

/// Like Reduce, but the taps are rows of an image: nothing beyond their length is read.
template <Extreme extreme>
void ReduceWithin(std::span<const uint8_t* const> taps, uint8_t* row, int length)
{
    constexpr int lanes = kLanes<uint8_t>;
    const int whole = length / lanes * lanes;
    if (whole > 0)
        Reduce<extreme>(taps, row, whole);
    for (int x = whole; x < length; ++x)
    {
        uint8_t level = taps[0][x];
        for (const uint8_t* tap : taps.subspan(1))
            level = extreme == Extreme::Minimum ? std::min(level, tap[x]) : std::max(level, tap[x]);
        row[x] = level;
    }
}

void ReduceRowsWithin(Extreme extreme, std::span<const uint8_t* const> taps, uint8_t* row, int length)
{
    (extreme == Extreme::Minimum ? ReduceWithin<Extreme::Minimum> : ReduceWithin<Extreme::Maximum>)(taps, row, length);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ReduceRows);
HWY_EXPORT(ReduceRowsWithin);

namespace PixelHandling
{
namespace
{

constexpr int kGrowth = 4;

/// Up to this many rows are cheaper to read one by one than to slide over.
constexpr int kLowBand = 9;

/// The taps have slack beyond the length. The row may be one of them, if no other starts before it.
void RowExtreme(Extreme extreme, std::span<const uint8_t* const> taps, uint8_t* row, int length)
{
    AMBRIX_DISPATCH(ReduceRows)(extreme, taps, row, length);
}

/// The same for taps without slack.
void RowExtremeWithin(Extreme extreme, std::span<const uint8_t* const> taps, uint8_t* row, int length)
{
    AMBRIX_DISPATCH(ReduceRowsWithin)(extreme, taps, row, length);
}

/// Whether two views have a byte in common, or might have.
bool MayOverlap(const PixelView& first, const PixelView& second)
{
    const auto end = [](const PixelView& view) { return view.Row(view.height - 1) + view.RowBytes(); };
    return first.pixels < end(second) && second.pixels < end(first);
}

/// Calls add(offset) for short runs that together cover a run of that width.
template <class Add>
void Cover(int width, int shortWidth, Add add)
{
    for (int offset = 0; offset + shortWidth < width; offset += shortWidth)
        add(offset);
    add(width - shortWidth);
}

/// From a row of the extremes of short runs, makes that of runs up to kGrowth times as wide.
void Widen(Extreme extreme, const uint8_t* from, int fromWidth, uint8_t* to, int toWidth, int step, int paddedBytes)
{
    std::array<const uint8_t*, kGrowth> taps;
    size_t count = 0;
    Cover(toWidth, fromWidth, [&](int offset) { taps[count++] = from + ptrdiff_t{offset} * step; });
    RowExtreme(extreme, std::span(taps).first(count), to, paddedBytes - (toWidth - 1) * step);
}

/// The extremes of a band that slides down, at three comparisons a pixel (van Herk; Gil and Werman). Rows are taken in
/// blocks as high as the band, which thus is always the tail of one block and the head of the next.
class SlidingExtreme
{
public:
    /// Rows of length bytes come in, height rows of the extremes go out. The rows that come in may have no slack.
    SlidingExtreme(Extreme extreme, int bandHeight, int length, int height, bool withoutSlack)
        : m_extreme(extreme), m_bandHeight(bandHeight), m_length(length), m_tailCount(std::min(bandHeight, height)),
          m_rows(m_length + ConvolutionBorder::kRowSlack, m_tailCount + 1),
          m_reduce(withoutSlack ? RowExtremeWithin : RowExtreme)
    {
    }

    void NextRow(const uint8_t* const* band, uint8_t* row)
    {
        uint8_t* head = m_rows.View().Row(m_tailCount);
        const uint8_t* newest = band[m_bandHeight - 1];
        if (m_phase == 0)
            ComputeTails(band);
        Combine(m_phase == 0 ? newest : head, newest, head);
        Combine(m_rows.View().Row(m_phase), head, row);
        m_phase = (m_phase + 1) % m_bandHeight;
    }

private:
    void Combine(const uint8_t* first, const uint8_t* second, uint8_t* row) const
    {
        m_reduce(m_extreme, std::array{first, second}, row, m_length);
    }

    void ComputeTails(const uint8_t* const* band) const
    {
        const PixelView& tails = m_rows.View();
        const int last = m_tailCount - 1;
        m_reduce(m_extreme, {band + last, band + m_bandHeight}, tails.Row(last), m_length);
        for (int i = last - 1; i >= 0; --i)
            Combine(band[i], tails.Row(i + 1), tails.Row(i));
    }

    Extreme m_extreme;
    int m_bandHeight;
    int m_length;
    int m_tailCount;
    int m_phase = 0;
    WorkImage m_rows;
    void (*m_reduce)(Extreme, std::span<const uint8_t* const>, uint8_t*, int);
};

} // namespace

ExtremeFilter::ExtremeFilter(const Math::MorphologyKernel& kernel)
    : m_width(kernel.GetWidth()),
      m_height(kernel.GetHeight()), m_bounds{-kernel.GetXMin(), -kernel.GetYMin(), kernel.GetXMax(), kernel.GetYMax()}
{
    for (int row = 0; row < m_height; ++row)
    {
        const std::span<const uint8_t> cells = kernel.GetRow(row + kernel.GetYMin());
        for (auto end = cells.begin(), start = end; (start = std::find(end, cells.end(), 1)) != cells.end();)
        {
            end = std::find(start, cells.end(), 0);
            m_runs.push_back({row, static_cast<int>(start - cells.begin()), static_cast<int>(end - start)});
        }
    }
}

void ExtremeFilter::Apply(Extreme extreme, const Neighbourhood& source, const PixelView& destination,
                          std::optional<uint8_t> outside) const
{
    if (IsBox() && !outside && !MayOverlap(source.pixels, destination))
        return ApplyBoxDirectly(extreme, source, destination);

    ConvolutionBorder engine(source, outside);
    if (IsBox())
        ApplyBox(extreme, engine, destination);
    else
        ApplyRuns(extreme, engine, destination);
}

bool ExtremeFilter::IsBox() const
{
    return std::ranges::count(m_runs, m_width, &Run::width) == m_height;
}

/// A row of the band holds planes: the source row, then its extremes over 4, 16, 64... pixels.
void ExtremeFilter::ApplyRuns(Extreme extreme, ConvolutionBorder& engine, const PixelView& destination) const
{
    const int step = destination.BytesPerPixel(), planeBytes = engine.PaddedBytes();
    std::vector<std::pair<int, ptrdiff_t>> reads; // The row of the band, and the place in it.
    int planeCount = 1;
    for (const Run& run : m_runs)
    {
        int plane = 0, width = 1;
        for (; width <= run.width / kGrowth; width *= kGrowth)
            ++plane;
        planeCount = std::max(planeCount, plane + 1);
        Cover(run.width, width, [&](int offset) {
            reads.emplace_back(run.row, ptrdiff_t{plane} * planeBytes + ptrdiff_t{run.column + offset} * step);
        });
    }

    const auto fillPlanes = [=](const uint8_t* padded, uint8_t* planes) {
        std::copy_n(padded, planeBytes, planes);
        for (int plane = 1, width = 1; plane < planeCount; ++plane, width *= kGrowth, planes += planeBytes)
            Widen(extreme, planes, width, planes + planeBytes, width * kGrowth, step, planeBytes);
    };
    if (planeCount > 1)
        engine.SetRowPass(fillPlanes, int64_t{planeCount} * planeBytes);

    std::vector<const uint8_t*> taps(reads.size());
    engine.Apply(destination, [&](const uint8_t* const* band, uint8_t* row) {
        std::ranges::transform(reads, taps.begin(), [=](const auto& read) { return band[read.first] + read.second; });
        RowExtreme(extreme, taps, row, destination.RowBytes());
    });
}

void ExtremeFilter::ReduceAcross(Extreme extreme, const uint8_t* padded, uint8_t* scratch, uint8_t* result, int step,
                                 int paddedBytes) const
{
    int width = 1;
    for (; width <= (m_width - 1) / kGrowth; width *= kGrowth, padded = scratch)
        Widen(extreme, padded, width, scratch, width * kGrowth, step, paddedBytes);
    Widen(extreme, padded, width, result, m_width, step, paddedBytes);
}

/// Down first, straight from the source rows (one by one in a low box, sliding in a high one), then across one padded
/// row: no source row is copied. The destination lies apart from the source, which is read after rows of the
/// destination have been written.
void ExtremeFilter::ApplyBoxDirectly(Extreme extreme, const Neighbourhood& source, const PixelView& destination) const
{
    const PixelView& available = source.pixels;
    const KernelBounds& missing = source.missing;
    const int step = destination.BytesPerPixel();
    const int paddedBytes = (available.width + missing.left + missing.right) * step;
    const WorkImage rows(paddedBytes + ConvolutionBorder::kRowSlack, 2);
    IPPEngine::SetBlock(0, rows.View());
    uint8_t* const padded = rows.View().Row(0);
    uint8_t* const inner = padded + missing.left * step;
    const int innerBytes = available.RowBytes();

    std::optional<SlidingExtreme> down;
    if (m_height > kLowBand)
        down.emplace(extreme, m_height, innerBytes, destination.height, true);
    std::vector<const uint8_t*> taps(m_height);
    for (int y = 0; y < destination.height; ++y)
    {
        for (int i = 0; i < m_height; ++i)
            taps[i] = available.Row(std::clamp(y + i - missing.top, 0, available.height - 1));
        if (down)
            down->NextRow(taps.data(), inner);
        else
            RowExtremeWithin(extreme, taps, inner, innerBytes);
        for (int i = 0; i < missing.left * step; ++i)
            padded[i] = inner[i % step];
        for (int i = 0; i < missing.right * step; ++i)
            inner[innerBytes + i] = inner[innerBytes - step + i % step];
        ReduceAcross(extreme, padded, rows.View().Row(1), destination.Row(y), step, paddedBytes);
    }
}

void ExtremeFilter::ApplyBox(Extreme extreme, ConvolutionBorder& engine, const PixelView& destination) const
{
    const int step = destination.BytesPerPixel(), paddedBytes = engine.PaddedBytes();
    const WorkImage scratch(paddedBytes + ConvolutionBorder::kRowSlack, 1);
    const auto across = [&](const uint8_t* from, uint8_t* result) {
        ReduceAcross(extreme, from, scratch.View().pixels, result, step, paddedBytes);
    };
    engine.SetRowPass(across, destination.RowBytes());

    if (m_height <= kLowBand)
        return engine.Apply(destination, [&](const uint8_t* const* band, uint8_t* row) {
            RowExtreme(extreme, {band, band + m_height}, row, destination.RowBytes());
        });

    SlidingExtreme down(extreme, m_height, destination.RowBytes(), destination.height, false);
    engine.Apply(destination, [&](const uint8_t* const* band, uint8_t* row) { down.NextRow(band, row); });
}

} // namespace PixelHandling
} // namespace Veltrane::Ambrix
#endif
