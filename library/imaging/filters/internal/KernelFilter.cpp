#include "imaging/filters/internal/Filters.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/filters/internal/KernelFilter.cpp"
#include "core/engine/Simd.h"

#include "imaging/filters/internal/RowBlocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using Floats = Vector<float>;
constexpr auto kFloats = kTag<float>;
constexpr int kBlock = kLanes<float>;

/// Turns weighted sums into levels.
class Finisher
{
public:
    explicit Finisher(const KernelFilterParameters& kernel)
        : m_offset(kernel.offset), m_positiveGain(kernel.rectifier == EKernelRectifier_KeepNegative ? 0 : 1),
          m_negativeGain(
              kernel.rectifier == EKernelRectifier_KeepNegative || kernel.rectifier == EKernelRectifier_Absolute ? -1
                                                                                                                 : 0)
    {
    }

    HWY_INLINE void Store(Floats sum, uint8_t* block) const
    {
        // NaN fails the comparison, and so becomes the lowest value on every processor.
        const Floats lowest = hn::Set(kFloats, INT16_MIN), highest = hn::Set(kFloats, INT16_MAX);
        const Floats limited = hn::IfThenElse(sum > lowest, hn::Min(sum, highest), lowest);
        const Floats value = RoundHalfToEven(limited) + hn::Set(kFloats, m_offset);
        const Floats rectified =
            hn::Max(value * hn::Set(kFloats, m_positiveGain), value * hn::Set(kFloats, m_negativeGain));
        StoreLevels(hn::ConvertTo(kTag<int32_t>, hn::Min(rectified, hn::Set(kFloats, UINT8_MAX))), block);
    }

private:
    float m_offset;
    float m_positiveGain;
    float m_negativeGain;
};

/// The sums of as many blocks at a time as the rows' slack allows, up to eight: a sum waits for the one before it, and
/// eight hide the latency of the additions where four left a core a third busy. They are not fused with the products,
/// which only some processors can do.
constexpr int kSums = std::min<int>(8, PixelHandling::ConvolutionBorder::kRowSlack / (kBlock * sizeof(float)));

void KernelRow(const KernelFilterParameters& kernel, const uint8_t* const* band, int step, uint8_t* row, int length)
{
    static_assert(kSums >= 4);
    const Finisher finisher(kernel);
    FillRow<kSums * kBlock>(row, length, [&](int x, uint8_t* block) HWY_ATTR {
        std::array<Floats, kSums> sums;
        sums.fill(hn::Zero(kFloats));
        for (const KernelFilterParameters::Tap& tap : kernel.taps)
        {
            const float* levels = reinterpret_cast<const float*>(band[tap.row]) + x + tap.column * step;
            const Floats weight = hn::Set(kFloats, tap.weight);
            for (int i = 0; i < kSums; ++i)
                sums[i] = sums[i] + weight * hn::LoadU(kFloats, levels + i * kBlock);
        }
        for (int i = 0; i < kSums; ++i)
            finisher.Store(sums[i], block + i * kBlock);
    });
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(KernelRow);

KernelFilterParameters::KernelFilterParameters(const EKernel& kernel)
    : offset(static_cast<int16_t>(kernel.GetOffset())), outsideValue(static_cast<uint8_t>(kernel.GetOutsideValue())),
      rectifier(kernel.GetRectifier())
{
    const int sizeX = kernel.GetSizeX(), sizeY = kernel.GetSizeY();
    Check(sizeX > 0 && sizeY > 0, EError_InvalidKernelSize);
    // The kernel stores any rectifier; one that names none gives no pixel.
    if (rectifier < EKernelRectifier_DoNotRectify || rectifier > EKernelRectifier_Absolute)
        throw EException(EError_ParametersOutOfRange, "Unknown kernel rectifier " + std::to_string(rectifier) +
                                                          " - Use EKernel::SetRectifier with an EKernelRectifier");
    bounds = {sizeX / 2, sizeY / 2, (sizeX - 1) / 2, (sizeY - 1) / 2};

    Check(std::isfinite(kernel.GetGain()), EError_Parameter3OutOfRange);

    float sum = 0;
    try
    {
        for (int row = 0; row < sizeY; ++row)
            for (int column = 0; column < sizeX; ++column)
                if (const float coefficient = kernel.GetKernelData(column, row); coefficient != 0)
                {
                    Check(std::isfinite(coefficient), EError_Parameter3OutOfRange);
                    taps.push_back({column, row, coefficient});
                    sum += coefficient;
                }
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }

    const bool normalise = std::abs(sum) > std::numeric_limits<float>::epsilon();
    const float scale = normalise ? kernel.GetGain() / sum : kernel.GetGain();
    for (Tap& tap : taps)
        tap.weight *= scale;
}

void IPPEngine::FilterKernel(const PixelView& source, const PixelView& destination,
                             const KernelFilterParameters& kernel)
{
    PixelHandling::ConvolutionBorder engine(source, kernel.bounds, kernel.outsideValue);
    const int paddedBytes = engine.PaddedBytes();
    const auto toFloats = [=](const uint8_t* padded, uint8_t* floats) {
        ConvertBW8ToFloat({const_cast<uint8_t*>(padded), paddedBytes, 1, 0}, {floats, paddedBytes, 1, 0, 32});
    };
    engine.SetRowPass(toFloats, int64_t{sizeof(float)} * paddedBytes);
    engine.Apply(destination, [&](const uint8_t* const* band, uint8_t* row) {
        AMBRIX_DISPATCH(KernelRow)(kernel, band, source.BytesPerPixel(), row, source.RowBytes());
    });
}

} // namespace Veltrane::Ambrix
#endif
