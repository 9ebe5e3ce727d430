#include "imaging/detectors/engine/RunEncoder.h"

#include "core/engine/Checks.h"

#include <bit>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/detectors/engine/RunEncoder.cpp"
#include "core/engine/Simd.h"

#include "imaging/point/engine/VectorLoop.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

/// Lists the first column of each run and the column after its last. Returns the number of runs.
int FindChanges(const uint8_t* row, int width, uint8_t value, int* changes)
{
    int* next = changes;
    uint64_t inside = 0;
    int x = ForEachVector(width, [&](auto tag, int first) HWY_ATTR {
        constexpr int kLanes = hn::MaxLanes(decltype(tag)());
        static_assert(kLanes <= 64 && std::endian::native == std::endian::little);
        uint64_t equal = 0;
        hn::StoreMaskBits(tag, hn::LoadU(tag, row + first) == hn::Set(tag, value), reinterpret_cast<uint8_t*>(&equal));
        for (uint64_t bits = (equal ^ (equal << 1 | inside)) & ~uint64_t{0} >> (64 - kLanes); bits; bits &= bits - 1)
            *next++ = first + std::countr_zero(bits);
        inside = equal >> (kLanes - 1);
    });
    for (; x < width; ++x)
        if ((row[x] == value) != (inside != 0))
        {
            *next++ = x;
            inside ^= 1;
        }
    if (inside)
        *next++ = width;
    return static_cast<int>(next - changes) / 2;
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(FindChanges);

void RunEncoder::EncodeRows(RunTable& table, const PixelView& band)
{
    Check(table.HasRows(m_firstRow, band.height), EError_ImageProcessingFailed);
    m_changes.resize(size_t{1} + band.width);
    m_spans.resize(size_t{1} + band.width / 2);
    for (int y = 0; y < band.RowCount(); ++y)
    {
        const size_t count = AMBRIX_DISPATCH(FindChanges)(band.Row(y), band.width, m_value, m_changes.data());
        for (size_t i = 0; i < count; ++i)
            m_spans[i] = {m_changes[2 * i], m_changes[2 * i + 1] - 1};
        table.SetRowRuns(m_firstRow + y, {m_spans.data(), count});
    }
}

void RunEncoder::EncodeRows(RunTable& table, const EROIBW8& band)
{
    EncodeRows(table, band.IsEmpty() ? PixelView(nullptr, band.GetWidth(), band.GetHeight(), 0) : CheckedView(&band));
}

} // namespace Veltrane::Ambrix
#endif
