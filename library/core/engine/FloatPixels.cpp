#include "core/engine/IPPEngine.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/engine/FloatPixels.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

#if AMBRIX_SIMD
constexpr hn::ScalableTag<float> kFloats;
constexpr hn::Rebind<int32_t, decltype(kFloats)> kInts;
constexpr hn::Rebind<uint8_t, decltype(kFloats)> kBytes;
constexpr int kLanes = hn::MaxLanes(kFloats);
#endif

void MultiplyRow(float* row, int width, float factor)
{
    int x = 0;
#if AMBRIX_SIMD
    for (; x + kLanes <= width; x += kLanes)
        hn::StoreU(hn::LoadU(kFloats, row + x) * hn::Set(kFloats, factor), kFloats, row + x);
#endif
    for (; x < width; ++x)
        row[x] *= factor;
}

void AddToRow(float* row, int width, float constant)
{
    int x = 0;
#if AMBRIX_SIMD
    for (; x + kLanes <= width; x += kLanes)
        hn::StoreU(hn::LoadU(kFloats, row + x) + hn::Set(kFloats, constant), kFloats, row + x);
#endif
    for (; x < width; ++x)
        row[x] += constant;
}

void BytesToFloats(const uint8_t* source, float* destination, int width)
{
    int x = 0;
#if AMBRIX_SIMD
    for (; x + kLanes <= width; x += kLanes)
    {
        const auto levels = hn::PromoteTo(kInts, hn::LoadU(kBytes, source + x));
        hn::StoreU(hn::ConvertTo(kFloats, levels), kFloats, destination + x);
    }
#endif
    for (; x < width; ++x)
        destination[x] = source[x];
}

void FloatsToBytes(const float* source, uint8_t* destination, int width)
{
    int x = 0;
#if AMBRIX_SIMD
    for (; x + kLanes <= width; x += kLanes)
    {
        const auto values = hn::LoadU(kFloats, source + x);
        const auto clamped = hn::IfThenElseZero(values > hn::Zero(kFloats), hn::Min(values, hn::Set(kFloats, 255.0f)));
        hn::StoreU(hn::DemoteTo(kBytes, hn::ConvertTo(kInts, clamped)), kBytes, destination + x);
    }
#endif
    for (; x < width; ++x)
        destination[x] = source[x] > 0 ? static_cast<uint8_t>(std::min(source[x], 255.0f)) : 0;
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(MultiplyRow);
HWY_EXPORT(AddToRow);
HWY_EXPORT(BytesToFloats);
HWY_EXPORT(FloatsToBytes);

void IPPEngine::SetFloat(float value, const PixelView& destination)
{
    for (int y = 0; y < destination.RowCount(); ++y)
        std::fill_n(destination.Row<float>(y), destination.width, value);
}

void IPPEngine::MultiplyConstantFloat(const PixelView& pixels, float factor)
{
    for (int y = 0; y < pixels.RowCount(); ++y)
        AMBRIX_DISPATCH(MultiplyRow)(pixels.Row<float>(y), pixels.width, factor);
}

void IPPEngine::AddConstantFloat(const PixelView& pixels, float constant)
{
    for (int y = 0; y < pixels.RowCount(); ++y)
        AMBRIX_DISPATCH(AddToRow)(pixels.Row<float>(y), pixels.width, constant);
}

double IPPEngine::MeanFloat(const PixelView& pixels)
{
    if (pixels.IsEmpty())
        return 0;

    double sum = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            sum += pixels.At<float>(x, y);
    return sum / pixels.width / pixels.height;
}

void IPPEngine::ConvertBW8ToFloat(const PixelView& source, const PixelView& destination)
{
    for (int y = 0; y < destination.RowCount(); ++y)
        AMBRIX_DISPATCH(BytesToFloats)(source.Row(y), destination.Row<float>(y), destination.width);
}

void IPPEngine::ConvertFloatToBW8(const PixelView& source, const PixelView& destination)
{
    for (int y = 0; y < destination.RowCount(); ++y)
        AMBRIX_DISPATCH(FloatsToBytes)(source.Row<float>(y), destination.Row(y), destination.width);
}

} // namespace Veltrane::Ambrix
#endif
