#include "finding/internal/points/GradientScores.h"

#include "finding/internal/points/ContrastRule.h"

#include <bit>
#include <cmath>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "finding/internal/points/GradientScores.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnFind_Internals::HWY_NAMESPACE
{
namespace
{

#if AMBRIX_SIMD
namespace hn = hwy::HWY_NAMESPACE;

/// The most points whose products and norms a 32-bit lane sums without overflow.
constexpr size_t kPointsWithoutOverflow = INT32_MAX / (2 * 510 * 510);

/// Scores neighbouring positions, one in each 32-bit lane. A lane holds a gradient as an image pixel does.
template <class Ints, bool onGrey>
class LaneScorer
{
public:
    static constexpr int kLanes = hn::MaxLanes(Ints());

    static void Score(const PosedModel& model, const uint8_t* pivot, int pitch, ContrastRule rule, float* scores)
    {
        hn::StoreU(Compute(
                       model, [&](int32_t offset) HWY_ATTR { return Gradients(pivot + offset, pitch); }, rule),
                   kFloats, scores);
    }

    /// One row of positions in each block of four lanes, from the pivots of the rows in the gradient image.
    static void ScoreRows(const PosedModel& model, const uint8_t* const* pivots, ContrastRule rule,
                          float* scores) requires(!onGrey)
    {
        hn::StoreU(Compute(
                       model, [&](int32_t offset) HWY_ATTR { return LoadBlocks(pivots, offset); }, rule),
                   kFloats, scores);
    }

private:
    static constexpr Ints kInts{};
    static constexpr hn::Rebind<float, Ints> kFloats{};
    static constexpr hn::Rebind<uint8_t, Ints> kBytes{};
    static constexpr hn::Repartition<int16_t, Ints> kWords{};
    using IntLanes = hn::Vec<Ints>;
    using FloatLanes = hn::Vec<hn::Rebind<float, Ints>>;

    /// One score in each lane, with the image gradients at each point loaded from its offset in bytes to the pivots.
    template <class LoadGradients>
    static HWY_INLINE FloatLanes Compute(const PosedModel& model, LoadGradients load, ContrastRule rule)
    {
        return rule.isPointByPoint ? MeanTerm(model, load, rule)
               : rule.isAbsolute   ? Cosine<true>(model, load, rule)
                                   : Cosine<false>(model, load, rule);
    }

    static HWY_INLINE IntLanes LoadBlocks(const uint8_t* const* pivots, int32_t offset)
    {
        constexpr hn::Full128<int32_t> kBlock;
        const auto block = [&](int row) HWY_ATTR {
            return hn::LoadU(kBlock, reinterpret_cast<const int32_t*>(pivots[row] + offset));
        };
        if constexpr (kLanes == 4)
            return block(0);
        else if constexpr (kLanes == 8)
            return hn::Combine(kInts, block(1), block(0));
        else
        {
            static_assert(kLanes == 16);
            constexpr hn::Half<Ints> kHalf;
            return hn::Combine(kInts, hn::Combine(kHalf, block(3), block(2)), hn::Combine(kHalf, block(1), block(0)));
        }
    }

    static HWY_INLINE IntLanes Levels(const uint8_t* pixel) { return hn::PromoteTo(kInts, hn::LoadU(kBytes, pixel)); }

    static HWY_INLINE IntLanes Gradients(const uint8_t* pixel, [[maybe_unused]] int pitch)
    {
        if constexpr (onGrey)
        {
            const auto before = Levels(pixel - 1) | hn::ShiftLeft<16>(Levels(pixel - pitch));
            const auto after = Levels(pixel + 1) | hn::ShiftLeft<16>(Levels(pixel + pitch));
            return hn::BitCast(kInts, hn::BitCast(kWords, after) - hn::BitCast(kWords, before));
        }
        else
        {
            return hn::LoadU(kInts, reinterpret_cast<const int32_t*>(pixel));
        }
    }

    static HWY_INLINE IntLanes Dot(IntLanes a, IntLanes b)
    {
        IntLanes rest = hn::Zero(kInts);
        const IntLanes some =
            hn::ReorderWidenMulAccumulate(kInts, hn::BitCast(kWords, a), hn::BitCast(kWords, b), hn::Zero(kInts), rest);
        return hn::RearrangeToOddPlusEven(some, rest);
    }

    template <bool isAbsolute, class LoadGradients>
    static HWY_INLINE FloatLanes Cosine(const PosedModel& model, LoadGradients load, ContrastRule rule)
    {
        IntLanes products = hn::Zero(kInts), norms = hn::Zero(kInts);
        for (const GradientFeaturePoint& point : model.Points)
        {
            const IntLanes image = load(point.PixelOffset);
            const IntLanes product = Dot(image, hn::Set(kInts, std::bit_cast<int32_t>(point.Posed)));
            products += isAbsolute ? hn::Abs(product) : product;
            norms += Dot(image, image);
        }
        const FloatLanes lowest = hn::Set(kFloats, -1);
        const FloatLanes cosine = hn::ConvertTo(kFloats, rule.isInverse ? hn::Neg(products) : products) /
                                  hn::Sqrt(hn::Set(kFloats, model.ModelNorm) * hn::ConvertTo(kFloats, norms));
        return hn::IfThenElse(cosine > lowest, cosine, lowest);
    }

    template <class LoadGradients>
    static HWY_INLINE FloatLanes MeanTerm(const PosedModel& model, LoadGradients load, ContrastRule rule)
    {
        FloatLanes terms = hn::Zero(kFloats);
        for (const GradientFeaturePoint& point : model.Points)
        {
            const IntLanes image = load(point.PixelOffset);
            const IntLanes posed = hn::Set(kInts, std::bit_cast<int32_t>(point.Posed)), product = Dot(image, posed);
            const IntLanes ruled = rule.isAbsolute ? hn::Abs(product) : rule.isInverse ? hn::Neg(product) : product;
            terms += hn::ConvertTo(kFloats, ruled + ruled) /
                     (hn::ConvertTo(kFloats, Dot(image, image) + Dot(posed, posed)) + hn::Set(kFloats, rule.kTinyNorm));
        }
        return terms / hn::Set(kFloats, static_cast<float>(model.Points.size()));
    }
};

template <bool onGrey>
int ScoreInLanes(const PosedModel& model, const PixelView& image, int x, int y, ContrastRule rule,
                 std::span<float> scores)
{
    using Wide = LaneScorer<hn::ScalableTag<int32_t>, onGrey>;
    using Narrow = LaneScorer<hn::Full128<int32_t>, onGrey>;

    const int count = static_cast<int>(scores.size());
    const auto pivot = [&](int index) { return image.Row(y) + ptrdiff_t{x + index} * image.BytesPerPixel(); };
    if (count >= Wide::kLanes)
    {
        // The last step ends with the row, and may repeat some of the one before.
        for (int next = 0; next < count; next += Wide::kLanes)
        {
            const int first = std::min(next, count - Wide::kLanes);
            Wide::Score(model, pivot(first), image.pitch, rule, &scores[first]);
        }
        return count;
    }

    // Spare lanes score positions that were not asked for, where the image has them.
    const int available = model.Box.PositionsIn(image, onGrey).x.last + 1 - x;
    int done = 0;
    for (; done < count && done + Narrow::kLanes <= available; done += Narrow::kLanes)
    {
        float lanes[Narrow::kLanes];
        Narrow::Score(model, pivot(done), image.pitch, rule, lanes);
        std::copy_n(lanes, std::min(Narrow::kLanes, count - done), &scores[done]);
    }
    return done;
}
#endif

void ScorePositions(const PosedModel& model, const PixelView& image, int x, int y, EFindContrastMode mode,
                    std::span<float> scores)
{
    const bool onGrey = image.BytesPerPixel() == 1;
    int done = 0;
#if AMBRIX_SIMD
    if (model.Points.size() <= kPointsWithoutOverflow)
        done = (onGrey ? ScoreInLanes<true> : ScoreInLanes<false>)(model, image, x, y, ContrastRule(mode), scores);
#endif
    for (; done < std::ssize(scores); ++done)
        scores[done] = (onGrey ? ScoreOnGrey : ScoreOnGradientImage)(model, image, x + done, y, mode);
}

bool ScoreRowsAtOnce(const PosedModel& model, const PixelView& gradients, int x, Interval rows, EFindContrastMode mode,
                     std::span<float> scores)
{
#if AMBRIX_SIMD
    using Scorer = LaneScorer<hn::ScalableTag<int32_t>, false>;
    constexpr int kRowsAtOnce = Scorer::kLanes / kBlockColumns;
    if (kRowsAtOnce < 2 || model.Points.size() > kPointsWithoutOverflow)
        return false;

    const ContrastRule rule(mode);
    for (int first = rows.first; first <= rows.last; first += kRowsAtOnce)
    {
        // A short last group scores its last row again in the lanes to spare.
        const uint8_t* pivots[kRowsAtOnce];
        for (int row = 0; row < kRowsAtOnce; ++row)
            pivots[row] = gradients.Row(std::min(first + row, rows.last)) + ptrdiff_t{x} * gradients.BytesPerPixel();
        float lanes[Scorer::kLanes];
        Scorer::ScoreRows(model, pivots, rule, lanes);
        const int count = std::min(kRowsAtOnce, rows.last - first + 1);
        std::copy_n(lanes, count * kBlockColumns, &scores[static_cast<size_t>(first - rows.first) * kBlockColumns]);
    }
    return true;
#else
    (void)model, (void)gradients, (void)x, (void)rows, (void)mode, (void)scores;
    return false;
#endif
}

} // namespace
} // namespace Veltrane::Ambrix::ZarnFind_Internals::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

HWY_EXPORT(ScorePositions);
HWY_EXPORT(ScoreRowsAtOnce);

class PointTermAccumulator
{
public:
    explicit PointTermAccumulator(ContrastRule rule) : m_rule(rule) {}

    void Add(Gradient model, Gradient image)
    {
        const int64_t dot = model.Dot(image), norm = image.Dot(image);
        const int64_t product = m_rule.isAbsolute ? std::abs(dot) : m_rule.isInverse ? -dot : dot;
        m_products += product;
        m_norms += norm;
        ++m_count;
        if (m_rule.isPointByPoint)
            m_terms +=
                static_cast<float>(2 * product) / (static_cast<float>(norm + model.Dot(model)) + m_rule.kTinyNorm);
    }

    float Mean() const
    {
        return m_count == 0 ? -std::numeric_limits<float>::infinity() : m_terms / static_cast<float>(m_count);
    }

    float Cosine(float modelNorm) const
    {
        // The comparison also catches the 0 / 0 of a flat image.
        const float cosine = static_cast<float>(m_products) / std::sqrt(modelNorm * static_cast<float>(m_norms));
        return cosine > -1 ? cosine : -1;
    }

private:
    ContrastRule m_rule;
    int64_t m_products = 0;
    int64_t m_norms = 0;
    float m_terms = 0;
    int m_count = 0;
};

template <class GradientSource>
float ScoreClipped(const PosedModel& model, const PixelView& image, int margin, int x, int y, ContrastRule rule,
                   GradientSource gradientAt)
{
    const PixelBox counted{{margin, image.width - 1 - margin}, {margin, image.height - 1 - margin}};
    PointTermAccumulator sums(rule);
    for (const GradientFeaturePoint& point : model.Points)
        if (counted.Contains(x + point.PosedX, y + point.PosedY))
            sums.Add(point.Posed, gradientAt(x + point.PosedX, y + point.PosedY));
    return rule.isPointByPoint ? sums.Mean() : sums.Cosine(model.ModelNorm);
}

} // namespace

float ScoreOnGradientImage(const PosedModel& model, const PixelView& gradients, int x, int y, EFindContrastMode mode)
{
    return ScoreClipped(model, gradients, 0, x, y, ContrastRule(mode),
                        [&](int column, int row) { return gradients.At<Gradient>(column, row); });
}

float ScoreOnGreyWithMargin(const PosedModel& model, const PixelView& grey, int margin, int x, int y,
                            EFindContrastMode mode)
{
    return ScoreClipped(model, grey, margin, x, y, ContrastRule(mode),
                        [&](int column, int row) { return GradientAt(grey, column, row); });
}

void ScoreRow(const PosedModel& model, const PixelView& image, int x, int y, EFindContrastMode mode,
              std::span<float> scores)
{
    AMBRIX_DISPATCH(ScorePositions)(model, image, x, y, mode, scores);
}

bool ScoreBlock(const PosedModel& model, const PixelView& gradients, int x, Interval rows, EFindContrastMode mode,
                std::span<float> scores)
{
    return AMBRIX_DISPATCH(ScoreRowsAtOnce)(model, gradients, x, rows, mode, scores);
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals
#endif
