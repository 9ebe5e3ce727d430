#include "imaging/filters/internal/Filters.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"

#include <algorithm>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/filters/internal/BoxFilter.cpp"
#include "core/engine/Simd.h"

#include "imaging/filters/internal/RowBlocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using Ints = Vector<int32_t>;
constexpr auto kInts = kTag<int32_t>;
constexpr int kBlock = kLanes<int32_t>;

/// Runs of sums grow by this factor from one level to the next.
constexpr int kRadix = 4;

/// Below this area, the sums of a box fit into 31 bits.
constexpr int64_t kAreaLimit = int64_t{1} << 23;

/// Moves the sums of the columns down by a row.
void SlideColumns(int32_t* sums, const uint8_t* entering, const uint8_t* leaving, int length)
{
    int x = 0;
    for (; x <= length - kBlock; x += kBlock)
    {
        const Ints change = LoadLevels<int32_t>(entering + x) - LoadLevels<int32_t>(leaving + x);
        hn::StoreU(hn::LoadU(kInts, sums + x) + change, kInts, sums + x);
    }
    for (; x < length; ++x)
        sums[x] += entering[x] - leaving[x];
}

/// Joins each kRadix runs that lie a stride apart.
void JoinRuns(const int32_t* runs, int stride, int32_t* joined, int length)
{
    for (int x = 0; x < length; x += kBlock)
    {
        const int32_t* first = runs + x;
        const Ints sum = hn::LoadU(kInts, first) + hn::LoadU(kInts, first + stride) +
                         hn::LoadU(kInts, first + 2 * stride) + hn::LoadU(kInts, first + 3 * stride);
        hn::StoreU(sum, kInts, joined + x);
    }
}

/// Divides the sum of the terms by the area, to the nearest integer. An odd area leaves no halves.
void AverageTerms(const std::vector<const int32_t*>& terms, int area, uint8_t* row, int length)
{
    const int32_t* const* first = terms.data();
    const size_t count = terms.size();
    const float reciprocal = 1 / static_cast<float>(area);
    FillRow<kBlock>(row, length, [=](int x, uint8_t* block) HWY_ATTR {
        Ints sum = hn::Set(kInts, area / 2);
        for (size_t i = 0; i < count; ++i)
            sum = sum + hn::LoadU(kInts, first[i] + x);

        // Floats give the quotient or the integer after it, and the remainder tells which.
        const auto estimate = hn::ConvertTo(kTag<float>, sum) * hn::Set(kTag<float>, reciprocal);
        const Ints quotient = hn::ConvertTo(kInts, estimate + hn::Set(kTag<float>, 0.5f));
        StoreLevels(quotient + hn::BroadcastSignBit(sum - quotient * hn::Set(kInts, area)), block);
    });
}

/// Running sums down the columns, and across them a sum of runs of 1, 4, 16... columns, one for each unit in the digits
/// of the box's width.
class BoxFilter
{
public:
    BoxFilter(const PixelView& source, int halfWidth, int halfHeight)
        : m_source(source), m_step(source.BytesPerPixel()), m_length(source.RowBytes()), m_margin(halfWidth * m_step),
          m_width(2 * halfWidth + 1), m_halfHeight(halfHeight), m_area(int64_t{m_width} * (2 * halfHeight + 1))
    {
        const int64_t withSlack = int64_t{m_length} + 2 * m_margin + kBlock;
        Check(withSlack <= std::numeric_limits<int>::max(), EError_ImageTooLarge);
        int levels = 1;
        for (int run = kRadix; run <= m_width && m_area < kAreaLimit; run *= kRadix)
            ++levels;
        m_runs = WorkImage(static_cast<int>(withSlack), levels, 32);
        IPPEngine::SetBlock(0, m_runs.View());

        for (int level = 0, run = 1, covered = 0; level < levels; ++level, run *= kRadix)
            for (int i = 0; i < m_width / run % kRadix; ++i, covered += run)
                m_terms.push_back(Runs(level) + covered * m_step);
    }

    void Apply(const PixelView& destination) const
    {
        const std::vector<uint8_t> nothing(m_length);
        int32_t* columns = Runs(0) + m_margin;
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
    int32_t* Runs(int level) const { return m_runs.View().Row<int32_t>(level); }

    const uint8_t* NearestRow(int64_t y) const
    {
        return m_source.Row(static_cast<int>(std::clamp<int64_t>(y, 0, m_source.height - 1)));
    }

    void ReplicateEdges(int32_t* columns) const
    {
        for (int c = 0; c < m_step; ++c)
        {
            const int32_t first = columns[c], last = columns[m_length - m_step + c];
            for (int i = c; i < m_margin; i += m_step)
            {
                columns[i - m_margin] = first;
                columns[m_length + i] = last;
            }
        }
    }

    void AverageRow(uint8_t* row) const
    {
        int length = m_length + 2 * m_margin;
        for (int level = 1, stride = m_step; level < m_runs.View().height; ++level, stride *= kRadix)
        {
            length -= (kRadix - 1) * stride;
            JoinRuns(Runs(level - 1), stride, Runs(level), length);
        }
        AverageTerms(m_terms, static_cast<int>(m_area), row, m_length);
    }

    void AverageRowOfHugeBoxes(uint8_t* row) const
    {
        const int32_t* columns = Runs(0);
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
    WorkImage m_runs; ///< A row for each level. The first holds the sums of the columns, with their margins.
    std::vector<const int32_t*> m_terms;
};

void ApplyBox(const PixelView& source, const PixelView& destination, int halfWidth, int halfHeight)
{
    BoxFilter(source, halfWidth, halfHeight).Apply(destination);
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
    HWY_DYNAMIC_DISPATCH(ApplyBox)(source, destination, halfWidth, halfHeight);
}

} // namespace Veltrane::Ambrix
#endif
