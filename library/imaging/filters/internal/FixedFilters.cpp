#include "imaging/filters/internal/Filters.h"

#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/filters/internal/FixedFilters.cpp"
#include "core/engine/Simd.h"

#include "imaging/filters/internal/RowBlocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using namespace FixedFilters;
using Shorts = Vector<int16_t>;
using Bytes = Vector<uint8_t>;

/// The 3 x 3 neighbourhoods of a block of pixels, with the top-left neighbour at column 0 and row 0.
struct Window
{
    std::array<const uint8_t*, 3> rows;
    ptrdiff_t step; ///< The bytes of a pixel.

    HWY_INLINE Window From(int x) const { return {{rows[0] + x, rows[1] + x, rows[2] + x}, step}; }
    HWY_INLINE const uint8_t* At(int column, int row) const { return rows[row] + column * step; }
};

HWY_INLINE Shorts Times(int16_t weight, Shorts levels)
{
    return levels * hn::Set(kTag<int16_t>, weight);
}

/// The neighbours of every other pixel of a block, those at even bytes from its start for parity 0 and at odd ones for
/// parity 1, in lanes of 16 bits split from whole vectors of bytes as LevelsOfPart does: the twelve widening loads of
/// the whole block's neighbours kept a 3 x 3 filter waiting on the shuffle unit.
template <int parity, int step>
struct ParityWindow
{
    const Window& window;

    HWY_INLINE Shorts operator()(int column, int row) const
    {
        const int offset = parity + column * step;
        const auto words = hn::BitCast(kTag<uint16_t>, hn::LoadU(kTag<uint8_t>, window.rows[row] + (offset & ~1)));
        return hn::BitCast(kTag<int16_t>,
                           offset & 1 ? hn::ShiftRight<8>(words) : hn::And(words, hn::Set(kTag<uint16_t>, 0xFF)));
    }
};

/// No value exceeds 16 x 255 in magnitude. The compiler drops the terms that a filter does not use.
template <Filter filter, bool color, class Neighbours>
HWY_INLINE Shorts Evaluate(const Neighbours& at)
{
    const Shorts nw = at(0, 0), n = at(1, 0), ne = at(2, 0);
    const Shorts w = at(0, 1), c = at(1, 1), e = at(2, 1);
    const Shorts sw = at(0, 2), s = at(1, 2), se = at(2, 2);

    const Shorts sides = n + w + e + s, corners = nw + ne + sw + se, around = sides + corners;
    const Shorts gradientX = e - w, gradientY = s - n;
    const Shorts prewittX = (ne - nw) + gradientX + (se - sw), prewittY = (sw - nw) + gradientY + (se - ne);
    const Shorts sobelX = prewittX + gradientX, sobelY = prewittY + gradientY;

    // The high half of a product with this is the quotient by 9, for every sum of nine levels.
    const Shorts ninth = hn::Set(kTag<int16_t>, 0x10000 / 9 + 1);
    switch (filter)
    {
    case Lowpass1: return hn::MulHigh(around + c + hn::Set(kTag<int16_t>, 9 / 2), ninth);
    case Lowpass2: return color ? ShiftRounded<3>(around) : hn::ShiftRight<3>(around);
    case Lowpass3: return ShiftRounded<4>(corners + Times(2, sides) + Times(4, c));
    case Highpass1: return hn::Abs(Times(5, c) - sides);
    case Highpass2: return Times(9, c) - around;
    case Laplacian4: return hn::Abs(sides - Times(4, c));
    case Laplacian8: return hn::Abs(around - Times(8, c));
    case LaplacianX: return hn::Abs(w + e - Times(2, c));
    case LaplacianY: return hn::Abs(n + s - Times(2, c));
    case Gradient: return hn::Abs(gradientX) + hn::Abs(gradientY);
    case GradientX: return hn::Abs(gradientX);
    case GradientY: return hn::Abs(gradientY);
    case Sobel: return hn::Abs(sobelX) + hn::Abs(sobelY);
    case SobelX: return hn::Abs(sobelX);
    case SobelY: return hn::Abs(sobelY);
    case Prewitt: return hn::Abs(prewittX) + hn::Abs(prewittY);
    case PrewittX: return hn::Abs(prewittX);
    case PrewittY: return hn::Abs(prewittY);
    case Roberts: return hn::Abs(s - e) + hn::Abs(se - c);
    default: return c;
    }
}

/// A block of twice the lanes of 16 bits, its even and odd pixels apart, each saturated to 0..255.
template <Filter filter, bool color, int step>
void LinearRowOfStep(const Window& window, uint8_t* row, int length)
{
    FillRow<kLanes<uint8_t>>(row, length, [window](int x, uint8_t* block) HWY_ATTR {
        const Window at = window.From(x);
        const auto level = [](Shorts value) HWY_ATTR {
            return hn::BitCast(kTag<uint16_t>,
                               hn::Min(hn::Max(value, hn::Zero(kTag<int16_t>)), hn::Set(kTag<int16_t>, 255)));
        };
        const auto even = level(Evaluate<filter, color>(ParityWindow<0, step>{at}));
        const auto odd = level(Evaluate<filter, color>(ParityWindow<1, step>{at}));
        hn::StoreU(hn::BitCast(kTag<uint8_t>, hn::Or(even, hn::ShiftLeft<8>(odd))), kTag<uint8_t>, block);
    });
}

/// Grey or colour pixels.
template <Filter filter, bool color = false>
void LinearRow(const Window& window, uint8_t* row, int length)
{
    if (window.step == 1)
        LinearRowOfStep<filter, color, 1>(window, row, length);
    else
        LinearRowOfStep<filter, color, 3>(window, row, length);
}

struct Sorted
{
    Bytes low, middle, high;
};

HWY_INLINE Sorted Sort(Bytes a, Bytes b, Bytes c)
{
    const Bytes lesser = hn::Min(a, b), greater = hn::Max(a, b), other = hn::Min(greater, c);
    return {hn::Min(lesser, other), hn::Max(lesser, other), hn::Max(greater, c)};
}

HWY_INLINE Sorted SortColumn(const Window& window, int column)
{
    return Sort(hn::LoadU(kTag<uint8_t>, window.At(column, 0)), hn::LoadU(kTag<uint8_t>, window.At(column, 1)),
                hn::LoadU(kTag<uint8_t>, window.At(column, 2)));
}

/// The median of nine is that of the highest low, the middle middle and the lowest high of three sorted columns.
void MedianRow(const Window& window, uint8_t* row, int length)
{
    FillRow<kLanes<uint8_t>>(row, length, [window](int x, uint8_t* block) HWY_ATTR {
        const Window at = window.From(x);
        const Sorted a = SortColumn(at, 0), b = SortColumn(at, 1), c = SortColumn(at, 2);
        const Sorted candidates = Sort(Sort(a.low, b.low, c.low).high, Sort(a.middle, b.middle, c.middle).middle,
                                       Sort(a.high, b.high, c.high).low);
        hn::StoreU(candidates.middle, kTag<uint8_t>, block);
    });
}

using RowFilter = void (*)(const Window&, uint8_t*, int);

template <int... filters>
constexpr auto RowFilters(std::integer_sequence<int, filters...>)
{
    return std::array<RowFilter, Median + 1>{LinearRow<static_cast<Filter>(filters)>..., MedianRow};
}

/// The three source rows of a destination row as a window, with the pixels beyond the row's ends repeated: the middle
/// of the row is read in place, and only its ends are copied.
class PaddedRows
{
public:
    /// Throws as WorkImage does.
    explicit PaddedRows(const PixelView& source)
        : m_source(source), m_step(source.BytesPerPixel()), m_length(source.RowBytes()),
          m_copies(m_length + 2 * m_step + PixelHandling::ConvolutionBorder::kRowSlack, 3)
    {
        IPPEngine::SetBlock(0, m_copies.View());
    }

    /// Destination bytes from step to DirectEnd() are computed from the source rows themselves: no block reads beyond
    /// a row. The rest goes through copies.
    int DirectEnd() const
    {
        constexpr int block = kLanes<uint8_t>;
        return m_step + std::max(0, (m_length - 2 * m_step) / block * block);
    }

    void FilterRow(RowFilter filterRow, int y, uint8_t* row)
    {
        const std::array<const uint8_t*, 3> rows = {m_source.Row(std::max(y - 1, 0)), m_source.Row(y),
                                                    m_source.Row(std::min(y + 1, m_source.height - 1))};
        const int directEnd = DirectEnd();
        if (directEnd > m_step)
        {
            filterRow({{rows[0], rows[1], rows[2]}, m_step}, row + m_step, directEnd - m_step);
            FilterCopied(filterRow, rows, 0, m_step, row);
            FilterCopied(filterRow, rows, directEnd, m_length, row);
        }
        else
            FilterCopied(filterRow, rows, 0, m_length, row);
    }

private:
    /// Bytes begin to end of the destination row, from copies of the source bytes one pixel around them.
    void FilterCopied(RowFilter filterRow, const std::array<const uint8_t*, 3>& rows, int begin, int end, uint8_t* row)
    {
        if (begin >= end)
            return;
        std::array<const uint8_t*, 3> copies;
        for (int r = 0; r < 3; ++r)
        {
            uint8_t* copy = m_copies.View().Row(r);
            const int from = std::max(begin - m_step, 0), to = std::min(end + m_step, m_length);
            std::memcpy(copy + (from - (begin - m_step)), rows[r] + from, to - from);
            for (int i = begin - m_step; i < 0; ++i)
                copy[i - (begin - m_step)] = rows[r][i + m_step];
            for (int i = m_length; i < end + m_step; ++i)
                copy[i - (begin - m_step)] = rows[r][i - m_step];
            copies[r] = copy;
        }
        filterRow({copies, m_step}, row + begin, end - begin);
    }

    PixelView m_source;
    int m_step;
    int m_length;
    WorkImage m_copies;
};

void ApplyFixed(Filter filter, const PixelView& source, const PixelView& destination)
{
    static constexpr auto kRowFilters = RowFilters(std::make_integer_sequence<int, Median>());
    const int step = source.BytesPerPixel();
    const RowFilter filterRow = filter == Lowpass2 && step > 1 ? LinearRow<Lowpass2, true> : kRowFilters[filter];

    PaddedRows rows(source);
    for (int y = 0; y < destination.height; ++y)
        rows.FilterRow(filterRow, y, destination.Row(y));
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ApplyFixed);

void FixedFilters::Apply(const PixelView& source, const PixelView& destination, Filter filter)
{
    AMBRIX_DISPATCH(ApplyFixed)(filter, source, destination);
}

} // namespace Veltrane::Ambrix
#endif
