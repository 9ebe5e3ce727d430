#include "imaging/filters/internal/Filters.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <type_traits>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/filters/internal/BinomialFilter.cpp"
#include "core/engine/Simd.h"

#include "imaging/filters/internal/RowBlocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

/// The largest half sizes whose sums fit into 16 and 31 bits.
constexpr int kLargestShortHalfSize = 4;
constexpr int kLargestIntegerHalfSize = 11;

/// Up to this half size, grey levels are truncated instead of rounded.
constexpr int kLargestTruncatingHalfSize = 2;

constexpr int Binomial(int order, int index)
{
    return index == 0 ? 1 : Binomial(order, index - 1) * (order - index + 1) / index;
}

template <int halfSize, int index, class Lane, int part, size_t count>
HWY_INLINE Vector<Lane> WeightedTap(const std::array<const uint8_t*, count>& taps, int x)
{
    constexpr int kWeight = Binomial(2 * halfSize, index);
    // Part -1 stands for the levels of as many pixels as there are lanes.
    const auto load = [](const uint8_t* bytes) HWY_ATTR {
        if constexpr (part < 0)
            return LoadLevels<Lane>(bytes);
        else
            return LevelsOfPart<Lane, part>(bytes);
    };
    Vector<Lane> levels = load(taps[index] + x);
    if constexpr (index < halfSize)
        levels = levels + load(taps[2 * halfSize - index] + x);
    return levels * hn::Set(kTag<Lane>, kWeight);
}

template <int halfSize, class Lane, int part, size_t count, int... indices>
HWY_INLINE Vector<Lane> WeightedSum(const std::array<const uint8_t*, count>& taps, int x,
                                    std::integer_sequence<int, indices...>)
{
    return (WeightedTap<halfSize, indices, Lane, part>(taps, x) + ...);
}

/// Binomial weights sum to a power of two, so every level lies in 0..255 once divided. Sums of 16 bits go in the two
/// parts of whole vectors of bytes; those of 32 bits widen each tap, since the four parts of many taps outnumber the
/// registers.
template <int halfSize, bool truncate = false>
void IntegerPass(const uint8_t* const* sources, uint8_t* row, int length)
{
    using Lane = std::conditional_t<halfSize <= kLargestShortHalfSize, uint16_t, int32_t>;
    std::array<const uint8_t*, 2 * halfSize + 1> taps;
    std::copy_n(sources, taps.size(), taps.begin());
    const auto divide = [](auto sum) HWY_ATTR {
        if constexpr (truncate || halfSize == 0)
            return hn::ShiftRight<2 * halfSize>(sum);
        else
            return ShiftRounded<2 * halfSize>(sum);
    };
    using Taps = std::make_integer_sequence<int, halfSize + 1>;
    if constexpr (sizeof(Lane) == 2)
        FillRowInParts<Lane>(row, length, [taps, divide](int x, auto part) HWY_ATTR {
            return divide(WeightedSum<halfSize, Lane, decltype(part)::value>(taps, x, Taps()));
        });
    else
        FillRow<kLanes<Lane>>(row, length, [taps, divide](int x, uint8_t* block) HWY_ATTR {
            StoreLevels(divide(WeightedSum<halfSize, Lane, -1>(taps, x, Taps())), block);
        });
}

template <bool grey, int... halfSizes>
constexpr auto IntegerPasses(std::integer_sequence<int, halfSizes...>)
{
    return std::array{&IntegerPass<halfSizes, (grey && halfSizes <= kLargestTruncatingHalfSize)>...};
}

/// The normalised weights from the centre outwards, as far as they count in a double. That makes the cost of a pass
/// grow with the root of its half size.
std::vector<double> RealWeights(int halfSize)
{
    constexpr double kNegligible = 0x1p-64;
    std::vector<double> weights{1};
    for (int i = 0; i < halfSize && weights.back() > kNegligible; ++i)
        weights.push_back(weights.back() * (halfSize - i) / (halfSize + i + 1));

    const double sum = 2 * std::accumulate(weights.rbegin(), weights.rend(), 0.0) - weights[0];
    for (double& weight : weights)
        weight /= sum;
    return weights;
}

void RealPass(const std::vector<double>& weights, const uint8_t* const* sources, uint8_t* row, int length)
{
    const auto reach = static_cast<int>(weights.size()) - 1;
    FillRow<kLanes<double>>(row, length, [&](int x, uint8_t* block) HWY_ATTR {
        const hn::Rebind<int32_t, hn::ScalableTag<double>> ints;
        Vector<double> sum = hn::Zero(kTag<double>);
        for (int i = reach; i >= 0; --i)
        {
            auto levels = hn::PromoteTo(ints, hn::LoadU(kBytesOf<double>, sources[reach - i] + x));
            if (i > 0)
                levels = levels + hn::PromoteTo(ints, hn::LoadU(kBytesOf<double>, sources[reach + i] + x));
            sum = sum + hn::PromoteTo(kTag<double>, levels) * hn::Set(kTag<double>, weights[i]);
        }
        StoreLevels(hn::DemoteTo(ints, RoundHalfToEven(sum)), block);
    });
}

/// One direction of the separable binomial filter.
class SeparableKernel
{
public:
    SeparableKernel(int halfSize, bool grey) : m_reach(halfSize)
    {
        constexpr std::make_integer_sequence<int, kLargestIntegerHalfSize + 1> kHalfSizes;
        if (halfSize <= kLargestIntegerHalfSize)
        {
            m_integerPass = (grey ? IntegerPasses<true>(kHalfSizes) : IntegerPasses<false>(kHalfSizes))[halfSize];
            return;
        }
        m_weights = RealWeights(halfSize);
        m_reach = static_cast<int>(m_weights.size()) - 1;
    }

    /// The number of taps on each side of the centre.
    int Reach() const { return m_reach; }

    /// Each tap has a row of source bytes.
    void Apply(const uint8_t* const* sources, uint8_t* row, int length) const
    {
        if (m_integerPass)
            m_integerPass(sources, row, length);
        else
            RealPass(m_weights, sources, row, length);
    }

private:
    int m_reach;
    void (*m_integerPass)(const uint8_t* const*, uint8_t*, int) = nullptr;
    std::vector<double> m_weights;
};

void ApplyBinomial(const PixelView& source, const PixelView& destination, int halfWidth, int halfHeight)
{
    const int step = source.BytesPerPixel(), length = source.RowBytes();
    const SeparableKernel horizontal(halfWidth, step == 1), vertical(halfHeight, step == 1);
    PixelHandling::ConvolutionBorder engine(
        source, {horizontal.Reach(), vertical.Reach(), horizontal.Reach(), vertical.Reach()});

    std::vector<const uint8_t*> shifted(2 * horizontal.Reach() + 1);
    const auto filterAcross = [&](const uint8_t* padded, uint8_t* row) {
        for (size_t i = 0; i < shifted.size(); ++i)
            shifted[i] = padded + i * step;
        horizontal.Apply(shifted.data(), row, length);
    };
    engine.SetRowPass(filterAcross, length);
    engine.Apply(destination, [&](const uint8_t* const* band, uint8_t* row) { vertical.Apply(band, row, length); });
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ApplyBinomial);

void IPPEngine::FilterBinomial(const PixelView& source, const PixelView& destination, int halfWidth, int halfHeight)
{
    AMBRIX_DISPATCH(ApplyBinomial)(source, destination, halfWidth, halfHeight);
}

} // namespace Veltrane::Ambrix
#endif
