#include "imaging/detectors/engine/FilterStages.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"
#include "imaging/detectors/engine/PixelArithmetic.h"
#include "imaging/filters/internal/ConvolutionBorder.h"

#include <array>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/detectors/engine/FilterStages.cpp"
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

/// Gives a sum the value that a Level would have, and stores that as a Stored.
template <class Level, class Stored>
HWY_INLINE void StoreSum(Floats sum, Stored* block)
{
    if constexpr (std::is_integral_v<Level>)
        sum = RoundHalfToEven(hn::Min(hn::Max(sum, hn::Set(kFloats, std::numeric_limits<Level>::min())),
                                      hn::Set(kFloats, std::numeric_limits<Level>::max())));
    if constexpr (std::is_integral_v<Stored>)
    {
        const hn::Rebind<Stored, hn::ScalableTag<float>> narrow;
        hn::StoreU(hn::DemoteTo(narrow, hn::ConvertTo(kTag<int32_t>, sum)), narrow, block);
    }
    else
        hn::StoreU(sum, kFloats, block);
}

/// The weights of 8-bit levels are multiples of 2^-14, so their sums are exact in a float.
template <class Level, class Stored>
void WeightRowsAs(std::span<const float> weights, const uint8_t* const* taps, uint8_t* row, int width)
{
    constexpr int kSize = sizeof(Stored);
    FillRow<4 * kBlock * kSize>(row, width * kSize, [=](int byte, uint8_t* block) HWY_ATTR {
        Floats sum0 = hn::Zero(kFloats), sum1 = sum0, sum2 = sum0, sum3 = sum0;
        for (size_t i = 0; i < weights.size(); ++i)
        {
            const float* levels = reinterpret_cast<const float*>(taps[i]) + byte / kSize;
            const Floats weight = hn::Set(kFloats, weights[i]);
            sum0 = sum0 + weight * hn::LoadU(kFloats, levels);
            sum1 = sum1 + weight * hn::LoadU(kFloats, levels + kBlock);
            sum2 = sum2 + weight * hn::LoadU(kFloats, levels + 2 * kBlock);
            sum3 = sum3 + weight * hn::LoadU(kFloats, levels + 3 * kBlock);
        }
        auto* stored = reinterpret_cast<Stored*>(block);
        StoreSum<Level>(sum0, stored);
        StoreSum<Level>(sum1, stored + kBlock);
        StoreSum<Level>(sum2, stored + 2 * kBlock);
        StoreSum<Level>(sum3, stored + 3 * kBlock);
    });
}

/// Sums rows of floats into a row of pixels of that many bits, or into floats that hold the values of such pixels.
void WeightRows(std::span<const float> weights, const uint8_t* const* taps, uint8_t* row, int width, int bits,
                bool keepFloats)
{
    if (bits == 8)
        (keepFloats ? WeightRowsAs<uint8_t, float> : WeightRowsAs<uint8_t, uint8_t>)(weights, taps, row, width);
    else if (bits == 16)
        (keepFloats ? WeightRowsAs<int16_t, float> : WeightRowsAs<int16_t, int16_t>)(weights, taps, row, width);
    else
        WeightRowsAs<float, float>(weights, taps, row, width);
}

using SobelSide = std::array<const uint8_t*, 3>;

template <class Level, class Sum>
void SobelRowOf(SobelSide plus, SobelSide minus, uint8_t* row, int width)
{
    constexpr hn::Rebind<Level, hn::ScalableTag<Sum>> kLevels;
    constexpr hn::Rebind<int16_t, hn::ScalableTag<Sum>> kShorts;
    constexpr int kSize = sizeof(int16_t);
    FillRow<kLanes<Sum> * kSize>(row, width * kSize, [=](int byte, uint8_t* block) HWY_ATTR {
        const auto load = [=](const uint8_t* levels) HWY_ATTR {
            return hn::PromoteTo(kTag<Sum>, hn::LoadU(kLevels, reinterpret_cast<const Level*>(levels) + byte / kSize));
        };
        const auto middle = load(plus[1]) - load(minus[1]);
        const auto sum = (load(plus[0]) - load(minus[0])) + middle + middle + (load(plus[2]) - load(minus[2]));
        if constexpr (std::is_same_v<Sum, int16_t>)
            hn::StoreU(sum, kShorts, reinterpret_cast<int16_t*>(block));
        else
            hn::StoreU(hn::DemoteTo(kShorts, sum), kShorts, reinterpret_cast<int16_t*>(block));
    });
}

void SobelRow(SobelSide plus, SobelSide minus, uint8_t* row, int width, int sourceBits)
{
    (sourceBits == 8 ? SobelRowOf<uint8_t, int16_t> : SobelRowOf<int16_t, int32_t>)(plus, minus, row, width);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(WeightRows);
HWY_EXPORT(SobelRow);

namespace PixelHandling
{
namespace
{

constexpr int kFloatBits = 32;

std::vector<float> FloatWeights(const Math::Kernel1D& kernel)
{
    return {kernel.GetCoefficients().begin(), kernel.GetCoefficients().end()};
}

std::vector<float> IntegerWeights(const Math::Kernel1D& kernel)
{
    std::vector<int32_t> integers;
    int scale = 1;
    kernel.GetIntegerCoefficients32(integers, scale);
    std::vector<float> weights;
    weights.reserve(integers.size());
    for (const int32_t integer : integers)
        weights.push_back(static_cast<float>(integer) / static_cast<float>(scale));
    return weights;
}

} // namespace

SeparableFilterStage::SeparableFilterStage(const Math::Kernel1D& xKernel, const Math::Kernel1D& yKernel,
                                           BorderMode mode)
    : m_floatWeights{FloatWeights(xKernel), FloatWeights(yKernel)}, m_integerWeights{IntegerWeights(xKernel),
                                                                                     IntegerWeights(yKernel)},
      m_margins{xKernel.GetCenter(), yKernel.GetCenter(), xKernel.GetSize() - xKernel.GetCenter() - 1,
                yKernel.GetSize() - yKernel.GetCenter() - 1},
      m_mode(mode)
{
}

void SeparableFilterStage::Apply(const EBaseROI& destination, const EBaseROI& source) const
{
    if (destination.IsEmpty())
        return;
    const PixelView result = CheckedViews(&source, &destination)[1];
    const Neighbourhood around = BorderFill::AvailableNeighbourhood(source, m_margins);
    const bool isPeriodic = m_mode == BorderMode::Wrap ||
                            (m_mode == BorderMode::Mirror && !BorderFill::HasRealNeighbours(around, m_margins));
    if (!isPeriodic || result.bitsPerPixel != kFloatBits)
        return Filter(around, result, BorderFill::OutsideLevel(m_mode));

    const WorkImage bordered(m_margins.left + result.width + m_margins.right,
                             m_margins.top + result.height + m_margins.bottom, kFloatBits);
    BorderFill::Apply(around, bordered.View(), m_mode);
    Filter({bordered.View(), {}}, result, {});
}

void SeparableFilterStage::Filter(const Neighbourhood& source, const PixelView& destination,
                                  std::optional<uint8_t> outside) const
{
    const int bits = destination.bitsPerPixel, width = destination.width;
    const Weights& weights = bits == kFloatBits ? m_floatWeights : m_integerWeights;
    const int paddedWidth = m_margins.left + width + m_margins.right;
    std::vector<float> floats(paddedWidth + ConvolutionBorder::kRowSlack / sizeof(float));
    const PixelView floatRow(floats.data(), paddedWidth, 1, 0, kFloatBits);
    std::vector<const uint8_t*> taps(weights.x.size());

    ConvolutionBorder engine(source, outside);
    const auto across = [&](const uint8_t* padded, uint8_t* result) {
        if (bits != kFloatBits)
        {
            const PixelView levels(const_cast<uint8_t*>(padded), paddedWidth, 1, 0, bits);
            (bits == 8 ? IPPEngine::ConvertBW8ToFloat : IPPEngine::ConvertBW16ToFloat)(levels, floatRow);
            padded = floatRow.pixels;
        }
        for (size_t i = 0; i < taps.size(); ++i)
            taps[i] = padded + i * sizeof(float);
        AMBRIX_DISPATCH(WeightRows)(weights.x, taps.data(), result, width, bits, true);
    };
    engine.SetRowPass(across, int64_t{sizeof(float)} * width);
    engine.Apply(destination, [&](const uint8_t* const* band, uint8_t* row) {
        AMBRIX_DISPATCH(WeightRows)(weights.y, band, row, width, bits, false);
    });
}

SeparableFilterStage GaussianStage(float sigma)
{
    constexpr float kTailTolerance = 0.01f;
    const Math::GaussianKernel kernel(sigma, 0, kTailTolerance);
    return {kernel, kernel};
}

void DerivativeStage::Apply(const EBaseROI& destination, const EBaseROI& source) const
{
    using enum DerivativeType;
    if (destination.IsEmpty())
        return;
    const PixelView result = CheckedViews(&source, &destination)[1];
    const int bits = source.GetBitsPerPixel();
    const ptrdiff_t step = bits / 8;
    const bool isHorizontal = m_type == LeftMinusRight || m_type == RightMinusLeft;
    const int plus = m_type == LeftMinusRight || m_type == TopMinusBottom ? 0 : 2;

    const ConvolutionBorder engine(BorderFill::AvailableNeighbourhood(source, {1, 1, 1, 1}),
                                   BorderFill::OutsideLevel(m_mode));
    engine.Apply(result, [&](const uint8_t* const* band, uint8_t* row) {
        const auto side = [&](int i) {
            return isHorizontal ? std::array{band[0] + i * step, band[1] + i * step, band[2] + i * step}
                                : std::array{band[i], band[i] + step, band[i] + 2 * step};
        };
        AMBRIX_DISPATCH(SobelRow)(side(plus), side(2 - plus), row, result.width, bits);
    });
}

} // namespace PixelHandling
} // namespace Veltrane::Ambrix
#endif
