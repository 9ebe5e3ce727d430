#include "matching/internal/Reductions.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "matching/internal/Reductions.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
{
namespace
{

/// Rounds the mean of each column up and the mean of two columns down.
void HalveColumnPairs(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int columns)
{
    int x = 0;
#if AMBRIX_SIMD
    namespace hn = hwy::HWY_NAMESPACE;
    constexpr hn::ScalableTag<uint8_t> kBytes;
    constexpr hn::Repartition<uint16_t, decltype(kBytes)> kPairs;
    constexpr hn::RebindToSigned<decltype(kPairs)> kMeans;
    constexpr hn::Half<decltype(kBytes)> kOut;
    for (constexpr int kLanes = hn::MaxLanes(kBytes); x + kLanes <= columns; x += kLanes)
    {
        const auto pairs =
            hn::BitCast(kPairs, hn::AverageRound(hn::LoadU(kBytes, upper + x), hn::LoadU(kBytes, lower + x)));
        const auto means = hn::ShiftRight<1>((pairs & hn::Set(kPairs, 0xFF)) + hn::ShiftRight<8>(pairs));
        hn::StoreU(hn::DemoteTo(kOut, hn::BitCast(kMeans, means)), kOut, out + x / 2);
    }
#endif
    for (; x < columns; x += 2)
        out[x / 2] = static_cast<uint8_t>(((upper[x] + lower[x] + 1) / 2 + (upper[x + 1] + lower[x + 1] + 1) / 2) / 2);
}

} // namespace
} // namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

HWY_EXPORT(HalveColumnPairs);

/// The taps run from `first` to 1 along both axes, with the weight `middle` at 0 and 1 elsewhere.
template <int first, int middle>
void ReduceMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    constexpr uint32_t kTaps[] = {1, middle, 1}; // at -1, 0 and 1
    const int planes = source.BytesPerPixel();
    const auto meanAround = [&](int centerX, int centerY, int plane) {
        uint32_t sum = 0, weights = 0;
        for (int dy = first; dy <= 1; ++dy)
        {
            for (int dx = first; dx <= 1; ++dx)
            {
                const int x = centerX + dx, y = centerY + dy;
                if (x < 0 || y < 0 || x >= source.width || y >= source.height)
                    continue;
                const uint32_t value = source.At(x * planes + plane, y);
                const uint32_t weight = value < threshold ? 0 : kTaps[dx + 1] * kTaps[dy + 1];
                sum += weight * value;
                weights += weight;
            }
        }
        return static_cast<uint8_t>(weights == 0 ? 0 : sum / weights);
    };

    for (int y = 0; y < destination.height; ++y)
        for (int x = 0; x < destination.width; ++x)
            for (int plane = 0; plane < planes; ++plane)
                destination.At(x * planes + plane, y) = meanAround(2 * x, 2 * y, plane);
}

} // namespace

void ReduceUniformMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    ReduceMasked<0, 1>(source, destination, threshold);
}

void ReduceLowPassMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    ReduceMasked<-1, 2>(source, destination, threshold);
}

void ReduceUniform(const PixelView& source, const PixelView& destination)
{
    const int grouped = source.width / 16 * 16;
    for (int y = 0; y < destination.height; ++y)
    {
        const bool hasLower = 2 * y + 1 < source.height;
        const uint8_t *upper = source.Row(2 * y), *lower = source.Row(2 * y + hasLower);
        uint8_t* out = destination.Row(y);
        HWY_DYNAMIC_DISPATCH(HalveColumnPairs)(upper, lower, out, grouped);

        for (int x = grouped; x + 1 < source.width; x += 2)
            out[x / 2] =
                static_cast<uint8_t>((upper[x] + upper[x + 1] + lower[x] + lower[x + 1] + (hasLower ? 1 : 2)) / 4);
        if (const int last = source.width - 1; last % 2 == 0)
            out[last / 2] = static_cast<uint8_t>((upper[last] + lower[last]) / 2);
    }
}

uint32_t CountPixelsAtLeast(const PixelView& grey, uint32_t level)
{
    uint32_t count = 0;
    for (int y = 0; y < grey.height; ++y)
        count += std::count_if(grey.Row(y), grey.Row(y) + grey.width, [=](uint8_t value) { return value >= level; });
    return count;
}

} // namespace Veltrane::Ambrix::ZarnMatch
#endif
