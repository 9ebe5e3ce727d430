#include "finding/internal/images/Smoothing.h"

#include "core/engine/IPPEngine.h"
#include "finding/internal/images/Reductions.h"

#include <numeric>
#include <vector>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "finding/internal/images/Smoothing.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnFind_Internals::HWY_NAMESPACE
{
namespace
{

/// out[x] = the sum of taps[t] x rows[t][x] over the taps in their order, from 0, as a scalar loop adds them.
void FilterColumns(const float* const* rows, std::span<const float> taps, int width, float* out)
{
    int x = 0;
#if AMBRIX_SIMD
    namespace hn = hwy::HWY_NAMESPACE;
    constexpr hn::ScalableTag<float> kFloats;
    constexpr int kLanes = hn::MaxLanes(kFloats);
    for (; x + kLanes <= width; x += kLanes)
    {
        auto sum = hn::Zero(kFloats);
        for (size_t tap = 0; tap < taps.size(); ++tap)
            sum = hn::Add(sum, hn::Mul(hn::Set(kFloats, taps[tap]), hn::LoadU(kFloats, rows[tap] + x)));
        hn::StoreU(sum, kFloats, out + x);
    }
#endif
    for (; x < width; ++x)
    {
        float sum = 0;
        for (size_t tap = 0; tap < taps.size(); ++tap)
            sum += taps[tap] * rows[tap][x];
        out[x] = sum;
    }
}

/// out[x] = the sum of taps[t] x row[step x + t] over the taps in their order, from 0, as a scalar loop adds them.
void FilterRow(std::span<const float> row, std::span<const float> taps, int step, int count, float* out)
{
    int x = 0;
#if AMBRIX_SIMD
    namespace hn = hwy::HWY_NAMESPACE;
    constexpr hn::ScalableTag<float> kFloats;
    constexpr int kLanes = hn::MaxLanes(kFloats);
    if (step == 1)
    {
        for (; x + kLanes <= count && x + kLanes + taps.size() - 1 <= row.size(); x += kLanes)
        {
            auto sum = hn::Zero(kFloats);
            for (size_t tap = 0; tap < taps.size(); ++tap)
                sum = hn::Add(sum, hn::Mul(hn::Set(kFloats, taps[tap]), hn::LoadU(kFloats, &row[x + tap])));
            hn::StoreU(sum, kFloats, out + x);
        }
    }
    else if (step == 2)
    {
        // The lanes take every second value of two vectors' worth.
        for (; x + kLanes <= count && 2 * (x + kLanes) + taps.size() - 1 <= row.size(); x += kLanes)
        {
            auto sum = hn::Zero(kFloats);
            for (size_t tap = 0; tap < taps.size(); ++tap)
            {
                const float* at = &row[2 * x + tap];
                const auto values = hn::ConcatEven(kFloats, hn::LoadU(kFloats, at + kLanes), hn::LoadU(kFloats, at));
                sum = hn::Add(sum, hn::Mul(hn::Set(kFloats, taps[tap]), values));
            }
            hn::StoreU(sum, kFloats, out + x);
        }
    }
#endif
    for (; x < count; ++x)
        out[x] = std::inner_product(taps.begin(), taps.end(), &row[static_cast<size_t>(step) * x], 0.0f);
}

} // namespace
} // namespace Veltrane::Ambrix::ZarnFind_Internals::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

constexpr int kFloatBits = 32;

HWY_EXPORT(FilterColumns);
HWY_EXPORT(FilterRow);

} // namespace

WorkImage ToFloats(const EROIBW8& grey)
{
    WorkImage floats(grey.GetWidth(), grey.GetHeight(), kFloatBits);
    IPPEngine::ConvertBW8ToFloat(PixelView(grey), floats.View());
    return floats;
}

EImageBW8 ToGrey(const WorkImage& floats)
{
    EImageBW8 grey(floats.View().width, floats.View().height);
    IPPEngine::ConvertFloatToBW8(floats.View(), PixelView(grey));
    return grey;
}

WorkImage FilterFloats(const WorkImage& floats, std::span<const float> taps, int step)
{
    const PixelView& source = floats.View();
    const int reach = static_cast<int>(taps.size() / 2), width = source.width;
    WorkImage result((width + step - 1) / step, (source.height + step - 1) / step, kFloatBits);

    std::vector<float> padded(width + 2 * reach);
    std::vector<const float*> rows(taps.size());
    for (int y = 0; y < result.View().RowCount(); ++y)
    {
        for (int tap = -reach; tap <= reach; ++tap)
            rows[tap + reach] = source.Row<float>(Mirrored(y * step + tap, source.height));
        float* columns = padded.data() + reach;
        AMBRIX_DISPATCH(FilterColumns)(rows.data(), taps, width, columns);
        for (int beyond = 1; beyond <= reach; ++beyond)
            for (const int x : {-beyond, width - 1 + beyond})
                columns[x] = columns[Mirrored(x, width)];

        AMBRIX_DISPATCH(FilterRow)(padded, taps, step, result.View().width, result.View().Row<float>(y));
    }
    return result;
}

EImageBW8 SmoothFilterBW8(const EROIBW8& source, std::span<const float> taps)
{
    return ToGrey(FilterFloats(ToFloats(source), taps, 1));
}

EImageBW8 SmoothWaveletBW8(const EROIBW8& source)
{
    return SmoothFilterBW8(source, WaveletLowPassKernel);
}

EImageBW8 SmoothGauss5x5BW8(const EROIBW8& source)
{
    constexpr int kReach = 2, kTotal = 571;
    constexpr int kQuadrant[kReach + 1][kReach + 1] = {{127, 52, 12}, {52, 31, 7}, {12, 7, 2}};

    const PixelView in(source);
    EImageBW8 smoothed(in.width, in.height);
    const PixelView out(smoothed);
    for (int y = 0; y < in.height; ++y)
    {
        for (int x = 0; x < in.width; ++x)
        {
            int sum = kTotal / 2;
            for (int dy = -kReach; dy <= kReach; ++dy)
                for (int dx = -kReach; dx <= kReach; ++dx)
                    sum += kQuadrant[std::abs(dy)][std::abs(dx)] *
                           in.At(Mirrored(x + dx, in.width), Mirrored(y + dy, in.height));
            out.At(x, y) = static_cast<uint8_t>(sum / kTotal);
        }
    }
    return smoothed;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals
#endif
