#include "imaging/filters/internal/Filters.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/filters/internal/BoxFilter.cpp"
#include "core/engine/Simd.h"

#include "imaging/filters/internal/RowBlocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

/// Runs of sums grow by this factor from one level to the next.
constexpr int kRadix = 4;

/// Below this area, the sums of a box fit into 31 bits.
constexpr int64_t kAreaLimit = int64_t{1} << 23;

/// Up to this area, every sum of a box, with the half area added for rounding, fits into 16 bits.
constexpr int64_t kShortAreaLimit = 256;

/// Moves the sums of the columns down by a row. Lanes wrap, but each sum ends within range.
template <class Lane>
void SlideColumns(Lane* sums, const uint8_t* entering, const uint8_t* leaving, int length)
{
    constexpr auto tag = kTag<Lane>;
    constexpr int block = kLanes<Lane>;
    int x = 0;
    for (; x <= length - block; x += block)
    {
        const Vector<Lane> change = LoadLevels<Lane>(entering + x) - LoadLevels<Lane>(leaving + x);
        hn::StoreU(hn::LoadU(tag, sums + x) + change, tag, sums + x);
    }
    for (; x < length; ++x)
        sums[x] = static_cast<Lane>(sums[x] + entering[x] - leaving[x]);
}

/// Joins each kRadix runs that lie a stride apart.
template <class Lane>
void JoinRuns(const Lane* runs, int stride, Lane* joined, int length)
{
    constexpr auto tag = kTag<Lane>;
    for (int x = 0; x < length; x += kLanes<Lane>)
    {
        const Lane* first = runs + x;
        const Vector<Lane> sum = hn::LoadU(tag, first) + hn::LoadU(tag, first + stride) +
                                 hn::LoadU(tag, first + 2 * stride) + hn::LoadU(tag, first + 3 * stride);
        hn::StoreU(sum, tag, joined + x);
    }
}

/// Divides by the area, to the nearest integer, sums that lie below 2^31. An odd area leaves no halves.
class WideQuotient
{
public:
    using Lane = int32_t;

    explicit WideQuotient(int area)
        : m_area(area), m_reciprocal(1 / static_cast<float>(area)), m_direct(area <= kLargestDirectArea)
    {
    }

    Vector<Lane> Start() const { return hn::Set(kTag<Lane>, m_area / 2); }

    /// The sum already holds the half area.
    Vector<Lane> operator()(Vector<Lane> sum) const
    {
        constexpr auto ints = kTag<Lane>;
        constexpr auto floats = kTag<float>;
        if (m_direct)
        {
            // (sum + 1/2) / area lies at least 1/(2 area) from every integer, and its float product with the
            // reciprocal, below 256, errs by less than 256 * 2^-23: below that area the truncation is exact.
            const auto estimate = (hn::ConvertTo(floats, sum) + hn::Set(floats, 0.5f)) * hn::Set(floats, m_reciprocal);
            return hn::ConvertTo(ints, estimate);
        }
        // Floats give the quotient or the integer after it, and the remainder tells which.
        const auto estimate = hn::ConvertTo(floats, sum) * hn::Set(floats, m_reciprocal);
        const Vector<Lane> quotient = hn::ConvertTo(ints, estimate + hn::Set(floats, 0.5f));
        return quotient + hn::BroadcastSignBit(sum - quotient * hn::Set(ints, m_area));
    }

private:
    /// 256 * 2^-23 < 1 / (2 area). The sums stay below 2^22, so that they and their halves are exact floats.
    static constexpr int kLargestDirectArea = 16383;

    int m_area;
    float m_reciprocal;
    bool m_direct;
};

/// The same quotient for sums of 16 bits, as the high half of a product with a fixed multiplier m = ceil(2^k / area),
/// shifted right by k - 16. With e = m * area - 2^k, the quotient is exact for every sum n with n * e < 2^k: n * m /
/// 2^k exceeds n / area by n * e / (area * 2^k), less than 1 / area. Where no k serves, Found() is false.
class ShortQuotient
{
public:
    using Lane = uint16_t;

    explicit ShortQuotient(int area) : m_area(area)
    {
        const uint64_t largest = 255u * static_cast<uint64_t>(area) + static_cast<uint64_t>(area / 2);
        for (int shift = 0; shift < 16 && !m_found; ++shift)
        {
            const uint64_t power = uint64_t{1} << (16 + shift);
            const uint64_t multiplier = (power + area - 1) / area;
            if (multiplier > 0xFFFF)
                break;
            m_shift = shift;
            m_multiplier = static_cast<uint16_t>(multiplier);
            m_found = largest <= 0xFFFF && largest * (multiplier * area - power) < power;
        }
    }

    bool Found() const { return m_found; }

    Vector<Lane> Start() const { return hn::Set(kTag<Lane>, static_cast<Lane>(m_area / 2)); }

    /// The sum already holds the half area.
    Vector<Lane> operator()(Vector<Lane> sum) const
    {
        return hn::ShiftRightSame(hn::MulHigh(sum, hn::Set(kTag<Lane>, m_multiplier)), m_shift);
    }

private:
    int m_area;
    int m_shift = 0;
    uint16_t m_multiplier = 0;
    bool m_found = false;
};

#if HWY_TARGET != HWY_SCALAR
/// The same with vectors of two blocks, without lanes that cross blocks in the loop: the lower block runs through the
/// first half of the row and the upper block through the second, each with a carry of its own. The second half then
/// receives the total of the first.
template <class Column>
void PrefixSumsOfTwoHalves(const Column* values, uint32_t* sums, int length)
{
    constexpr auto tag = kTag<uint32_t>;
    const hn::Half<decltype(tag)> block;
    const hn::Rebind<Column, decltype(block)> columns;
    const int middle = (length + 7) / 8 * 4; // the first half is not the shorter one, and is whole blocks

    Vector<uint32_t> carry = hn::Zero(tag);
    sums[0] = 0;
    for (int x = 0; x < middle; x += 4)
    {
        Vector<uint32_t> sum;
        if constexpr (sizeof(Column) == sizeof(uint32_t))
            sum = hn::Combine(tag, hn::LoadU(block, values + middle + x), hn::LoadU(block, values + x));
        else
            sum = hn::Combine(tag, hn::PromoteTo(block, hn::LoadU(columns, values + middle + x)),
                              hn::PromoteTo(block, hn::LoadU(columns, values + x)));
        sum = sum + hn::ShiftLeftLanes<1>(tag, sum);
        sum = sum + hn::ShiftLeftLanes<2>(tag, sum);
        const Vector<uint32_t> result = sum + carry;
        hn::StoreU(hn::LowerHalf(block, result), block, sums + x + 1);
        hn::StoreU(hn::UpperHalf(block, result), block, sums + middle + x + 1);
        carry = carry + hn::Broadcast<3>(sum);
    }

    const Vector<uint32_t> firstHalf = hn::Set(tag, sums[middle]);
    for (int x = middle + 1; x <= 2 * middle; x += kLanes<uint32_t>)
        hn::StoreU(hn::LoadU(tag, sums + x) + firstHalf, tag, sums + x);
}
#endif

/// Sums a row of column sums from its start on, a vector at a time: within each block of four lanes by two shifts,
/// across the blocks by adding the last lane of the blocks before. Lanes wrap modulo 2^32; a difference of two sums
/// that lie at most a box apart is exact.
template <class Column>
void PrefixSums(const Column* values, uint32_t* sums, int length)
{
#if HWY_TARGET == HWY_SCALAR
    // One lane: the plain running sum.
    sums[0] = 0;
    for (int x = 0; x < length; ++x)
        sums[x + 1] = sums[x] + values[x];
#else
    constexpr auto tag = kTag<uint32_t>;
    constexpr int lanes = kLanes<uint32_t>;
    if constexpr (lanes == 8)
        return PrefixSumsOfTwoHalves(values, sums, length);
    constexpr int kRounds = lanes >= 16 ? 2 : lanes >= 8 ? 1 : 0; // spans of 4 and 8 lanes
    alignas(64) int32_t last[lanes], before[2][lanes], upper[2][lanes];
    for (int i = 0; i < lanes; ++i)
    {
        last[i] = lanes - 1;
        for (int round = 0, span = 4; round < 2; ++round, span *= 2)
        {
            upper[round][i] = i / span % 2 ? -1 : 0;
            before[round][i] = upper[round][i] ? i / span * span - 1 : i;
        }
    }
    const auto lastLane = hn::SetTableIndices(tag, last);
    const auto firstBefore = hn::SetTableIndices(tag, before[0]), secondBefore = hn::SetTableIndices(tag, before[1]);
    const auto firstUpper = hn::MaskFromVec(hn::LoadU(tag, reinterpret_cast<const uint32_t*>(upper[0])));
    const auto secondUpper = hn::MaskFromVec(hn::LoadU(tag, reinterpret_cast<const uint32_t*>(upper[1])));

    Vector<uint32_t> carry = hn::Zero(tag);
    sums[0] = 0;
    for (int x = 0; x < length; x += lanes)
    {
        Vector<uint32_t> sum;
        if constexpr (sizeof(Column) == sizeof(uint32_t))
            sum = hn::LoadU(tag, values + x);
        else
            sum = hn::PromoteTo(tag, hn::LoadU(hn::Rebind<Column, decltype(tag)>(), values + x));
        sum = sum + hn::ShiftLeftLanes<1>(tag, sum);
        sum = sum + hn::ShiftLeftLanes<2>(tag, sum);
        if constexpr (kRounds >= 1)
            sum = sum + hn::IfThenElseZero(firstUpper, hn::TableLookupLanes(sum, firstBefore));
        if constexpr (kRounds >= 2)
            sum = sum + hn::IfThenElseZero(secondUpper, hn::TableLookupLanes(sum, secondBefore));
        // The vector's own total is found apart from the carry, which then waits on one addition only.
        hn::Store(sum + carry, tag, sums + x + 1);
        carry = carry + hn::TableLookupLanes(sum, lastLane);
    }
#endif
}

/// Running sums down the columns, and across them a sum of runs of 1, 4, 16... columns, one for each unit in the digits
/// of the box's width. Small boxes sum in 16-bit lanes, twice as many to a vector. Wide grey boxes take differences of
/// prefix sums instead, and their columns may sum in 16 bits where they are not too high.
template <class Quotient, class Column = typename Quotient::Lane>
class BoxFilter
{
    using Lane = typename Quotient::Lane;
    static constexpr int kBlock = kLanes<Lane>;

public:
    BoxFilter(const PixelView& source, int halfWidth, int halfHeight, const Quotient& quotient, bool prefixSums)
        : m_source(source), m_step(source.BytesPerPixel()), m_length(source.RowBytes()), m_margin(halfWidth * m_step),
          m_width(2 * halfWidth + 1), m_halfHeight(halfHeight), m_area(int64_t{m_width} * (2 * halfHeight + 1)),
          m_quotient(quotient)
    {
        const int64_t withSlack = int64_t{m_length} + 2 * m_margin + kBlock;
        Check(withSlack <= std::numeric_limits<int>::max(), EError_ImageTooLarge);
        int levels = 1;
        if (prefixSums)
        {
            m_prefix = WorkImage(static_cast<int>(withSlack) + 3 * kBlock, 1, 32);
            IPPEngine::SetBlock(0, m_prefix.View());
        }
        else
            for (int run = kRadix; run <= m_width && m_area < kAreaLimit; run *= kRadix)
                ++levels;
        m_runs = WorkImage(static_cast<int>(withSlack), levels, 8 * sizeof(Column));
        IPPEngine::SetBlock(0, m_runs.View());

        for (int level = 0, run = 1, covered = 0; level < levels; ++level, run *= kRadix)
            for (int i = 0; i < m_width / run % kRadix; ++i, covered += run)
                m_terms.push_back(Runs(level) + covered * m_step);
    }

    void Apply(const PixelView& destination) const
    {
        const std::vector<uint8_t> nothing(m_length);
        Column* columns = Runs(0) + m_margin;
        for (int y = -m_halfHeight; y <= m_halfHeight; ++y)
            SlideColumns(columns, NearestRow(y), nothing.data(), m_length);

        for (int64_t y = 0; y < destination.height; ++y)
        {
            ReplicateEdges(columns);
            if (m_area < kAreaLimit)
                AverageRow(destination.Row(static_cast<int>(y)));
            else
                AverageRowOfHugeBoxes(destination.Row(static_cast<int>(y)));
            SlideColumns(columns, NearestRow(y + m_halfHeight + 1), NearestRow(y - m_halfHeight), m_length);
        }
    }

private:
    Column* Runs(int level) const { return m_runs.View().template Row<Column>(level); }

    const uint8_t* NearestRow(int64_t y) const
    {
        return m_source.Row(static_cast<int>(std::clamp<int64_t>(y, 0, m_source.height - 1)));
    }

    void ReplicateEdges(Column* columns) const
    {
        for (int c = 0; c < m_step; ++c)
        {
            const Column first = columns[c], last = columns[m_length - m_step + c];
            for (int i = c; i < m_margin; i += m_step)
            {
                columns[i - m_margin] = first;
                columns[m_length + i] = last;
            }
        }
    }

    void AverageRow(uint8_t* row) const
    {
        if constexpr (std::is_same_v<Lane, int32_t>)
            if (m_prefix.View().width)
                return AverageRowByPrefixSums(row);
        if constexpr (std::is_same_v<Column, Lane>)
        {
            int length = m_length + 2 * m_margin;
            for (int level = 1, stride = m_step; level < m_runs.View().height; ++level, stride *= kRadix)
            {
                length -= (kRadix - 1) * stride;
                JoinRuns(Runs(level - 1), stride, Runs(level), length);
            }
            AverageTerms(row);
        }
    }

    void AverageTerms(uint8_t* row) const
    {
        const Lane* const* first = m_terms.data();
        const size_t count = m_terms.size();
        const Quotient& quotient = m_quotient;
        FillRow<kBlock>(row, m_length, [=, &quotient](int x, uint8_t* block) HWY_ATTR {
            Vector<Lane> sum = quotient.Start();
            for (size_t i = 0; i < count; ++i)
                sum = sum + hn::LoadU(kTag<Lane>, first[i] + x);
            StoreLevels(quotient(sum), block);
        });
    }

    /// A box is the difference of two prefix sums: its cost does not grow with its width.
    void AverageRowByPrefixSums(uint8_t* row) const
    {
        // The sums are stored from their second place on, which thus starts a line of the cache.
        uint32_t* sums = m_prefix.View().template Row<uint32_t>(0) + kBlock - 1;
        using Unsigned = std::make_unsigned_t<Column>;
        PrefixSums(reinterpret_cast<const Unsigned*>(Runs(0)), sums, m_length + 2 * m_margin);
        const uint32_t* begin = sums;
        const uint32_t* end = sums + m_width;
        const Quotient& quotient = m_quotient;
        FillRow<kBlock>(row, m_length, [=, &quotient](int x, uint8_t* block) HWY_ATTR {
            const Vector<uint32_t> sum = hn::LoadU(kTag<uint32_t>, end + x) - hn::LoadU(kTag<uint32_t>, begin + x);
            StoreLevels(quotient(hn::BitCast(kTag<Lane>, sum) + quotient.Start()), block);
        });
    }

    void AverageRowOfHugeBoxes(uint8_t* row) const
    {
        const Column* columns = Runs(0);
        for (int c = 0; c < m_step; ++c)
        {
            int64_t sum = m_area / 2;
            for (int x = c; x < 2 * m_margin; x += m_step)
                sum += columns[x];
            for (int x = c; x < m_length; x += m_step)
            {
                sum += columns[x + 2 * m_margin];
                row[x] = static_cast<uint8_t>(sum / m_area);
                sum -= columns[x];
            }
        }
    }

    PixelView m_source;
    int m_step;   ///< The bytes of a pixel.
    int m_length; ///< Those of a row.
    int m_margin; ///< Those of half a box.
    int m_width;
    int m_halfHeight;
    int64_t m_area;
    Quotient m_quotient;
    WorkImage m_runs;   ///< A row for each level. The first holds the sums of the columns, with their margins.
    WorkImage m_prefix; ///< For wide grey boxes, the sums of the first row of m_runs from its start.
    std::vector<const Column*> m_terms;
};

void ApplyBox(const PixelView& source, const PixelView& destination, int halfWidth, int halfHeight)
{
    const int64_t area = (2 * int64_t{halfWidth} + 1) * (2 * int64_t{halfHeight} + 1);
    if (area <= kShortAreaLimit)
    {
        const ShortQuotient quotient(static_cast<int>(area));
        if (quotient.Found())
            return BoxFilter(source, halfWidth, halfHeight, quotient, false).Apply(destination);
    }
    const WideQuotient quotient(static_cast<int>(std::min<int64_t>(area, std::numeric_limits<int>::max())));
    const bool prefixSums = source.BytesPerPixel() == 1 && 2 * halfWidth + 1 >= kRadix * kRadix && area < kAreaLimit;
    if (prefixSums && (2 * int64_t{halfHeight} + 1) * 255 <= 0xFFFF)
        return BoxFilter<WideQuotient, uint16_t>(source, halfWidth, halfHeight, quotient, true).Apply(destination);
    BoxFilter(source, halfWidth, halfHeight, quotient, prefixSums).Apply(destination);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ApplyBox);

void IPPEngine::FilterBox(const PixelView& source, const PixelView& destination, int halfWidth, int halfHeight)
{
    AMBRIX_DISPATCH(ApplyBox)(source, destination, halfWidth, halfHeight);
}

} // namespace Veltrane::Ambrix
#endif
