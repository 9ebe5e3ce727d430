#include "imaging/detectors/engine/PixelArithmetic.h"

#include "imaging/point/engine/PointRows.h"

#include <algorithm>
#include <vector>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/detectors/engine/PixelArithmetic.cpp"
#include "core/engine/Simd.h"

#include "imaging/point/engine/VectorLoop.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

/// Calls body(tag, x, y) for vectors that cover a view. Those at the end of a row have a single lane.
template <class Lane, class Body>
HWY_INLINE void ForEachPixels(const PixelView& view, Body body)
{
    for (int y = 0; y < view.RowCount(); ++y)
    {
        const auto inRow = [=](auto tag, int x) HWY_ATTR { body(tag, x, y); };
        for (int x = ForEachVector<Lane>(view.width, inRow); x < view.width; ++x)
            inRow(hn::CappedTag<Lane, 1>(), x);
    }
}

template <class Tag>
HWY_INLINE hn::Vec<Tag> LoadAt(Tag tag, const PixelView& view, int x, int y)
{
    return hn::LoadU(tag, &view.At<hn::TFromD<Tag>>(x, y));
}

template <class Tag>
HWY_INLINE void StoreAt(hn::Vec<Tag> values, Tag tag, const PixelView& view, int x, int y)
{
    hn::StoreU(values, tag, &view.At<hn::TFromD<Tag>>(x, y));
}

void WidenBytes(PixelView source, PixelView destination)
{
    ForEachPixels<int16_t>(destination, [=](auto tag, int x, int y) HWY_ATTR {
        StoreAt(LoadLevels(tag, &source.At(x, y)), tag, destination, x, y);
    });
}

void ShortsToFloats(PixelView source, PixelView destination)
{
    ForEachPixels<float>(destination, [=](auto tag, int x, int y) HWY_ATTR {
        const auto shorts = LoadAt(hn::Rebind<int16_t, decltype(tag)>(), source, x, y);
        const auto ints = hn::PromoteTo(hn::Rebind<int32_t, decltype(tag)>(), shorts);
        StoreAt(hn::ConvertTo(tag, ints), tag, destination, x, y);
    });
}

template <class Lane, class Operation>
HWY_INLINE void Combine(PixelView destination, PixelView a, PixelView b, Operation operation)
{
    ForEachPixels<Lane>(destination, [=](auto tag, int x, int y) HWY_ATTR {
        StoreAt(operation(LoadAt(tag, a, x, y), LoadAt(tag, b, x, y)), tag, destination, x, y);
    });
}

void AddFloats(PixelView destination, PixelView a, PixelView b)
{
    Combine<float>(destination, a, b, [](auto u, auto v) HWY_ATTR { return u + v; });
}

void SubtractFloats(PixelView destination, PixelView a, PixelView b)
{
    Combine<float>(destination, a, b, [](auto u, auto v) HWY_ATTR { return u - v; });
}

void MultiplyFloats(PixelView destination, PixelView a, PixelView b)
{
    Combine<float>(destination, a, b, [](auto u, auto v) HWY_ATTR { return u * v; });
}

void MaxFloats(PixelView destination, PixelView a, PixelView b)
{
    Combine<float>(destination, a, b, [](auto u, auto v) HWY_ATTR { return hn::Max(u, v); });
}

/// The float steps of each pixel as the operations one by one would take them.
void TensorProducts(PixelView gradientX, PixelView gradientY, float factor, PixelView xx, PixelView yy, PixelView xy)
{
    ForEachPixels<float>(xx, [=](auto tag, int x, int y) HWY_ATTR {
        const hn::Rebind<int16_t, decltype(tag)> shorts;
        const hn::Rebind<int32_t, decltype(tag)> ints;
        const auto scaled = [&](const PixelView& gradient) HWY_ATTR {
            return hn::ConvertTo(tag, hn::PromoteTo(ints, LoadAt(shorts, gradient, x, y))) * hn::Set(tag, factor);
        };
        const auto ix = scaled(gradientX), iy = scaled(gradientY);
        StoreAt(ix * iy, tag, xy, x, y);
        StoreAt(ix * ix, tag, xx, x, y);
        StoreAt(iy * iy, tag, yy, x, y);
    });
}

void CornerResponses(PixelView sxx, PixelView syy, PixelView sxy, float traceWeight)
{
    ForEachPixels<float>(sxx, [=](auto tag, int x, int y) HWY_ATTR {
        const auto a = LoadAt(tag, sxx, x, y), b = LoadAt(tag, syy, x, y), c = LoadAt(tag, sxy, x, y);
        const auto trace = a + b;
        const auto rest = trace * trace * hn::Set(tag, traceWeight) - c * c;
        StoreAt(a * b + rest, tag, sxx, x, y);
    });
}

/// Takes a row into the least and the greatest values of each column.
void ExtendShortRanges(PixelView least, PixelView greatest, PixelView row)
{
    Combine<int16_t>(least, least, row, [](auto u, auto v) HWY_ATTR { return hn::Min(u, v); });
    Combine<int16_t>(greatest, greatest, row, [](auto u, auto v) HWY_ATTR { return hn::Max(u, v); });
}

void CompareFloats(ComparisonOperator comparison, PixelView mask, PixelView a, PixelView b, float constant)
{
    const auto compare = [=](auto holds) HWY_ATTR {
        ForEachPixels<float>(mask, [=](auto tag, int x, int y) HWY_ATTR {
            const hn::RebindToSigned<decltype(tag)> ints;
            const auto truth = holds(LoadAt(tag, a, x, y), b.IsEmpty() ? hn::Set(tag, constant) : LoadAt(tag, b, x, y));
            StoreLevels(hn::IfThenElseZero(hn::RebindMask(ints, truth), hn::Set(ints, UINT8_MAX)), ints,
                        &mask.At(x, y));
        });
    };
    switch (comparison)
    {
    case ComparisonOperator::Less: return compare([](auto u, auto v) HWY_ATTR { return u < v; });
    case ComparisonOperator::LessOrEqual: return compare([](auto u, auto v) HWY_ATTR { return u <= v; });
    case ComparisonOperator::Equal: return compare([](auto u, auto v) HWY_ATTR { return u == v; });
    case ComparisonOperator::GreaterOrEqual: return compare([](auto u, auto v) HWY_ATTR { return u >= v; });
    case ComparisonOperator::Greater: return compare([](auto u, auto v) HWY_ATTR { return u > v; });
    case ComparisonOperator::NotEqual: return compare([](auto u, auto v) HWY_ATTR { return hn::Not(u == v); });
    }
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(WidenBytes);
HWY_EXPORT(ShortsToFloats);
HWY_EXPORT(AddFloats);
HWY_EXPORT(SubtractFloats);
HWY_EXPORT(MultiplyFloats);
HWY_EXPORT(MaxFloats);
HWY_EXPORT(TensorProducts);
HWY_EXPORT(CornerResponses);
HWY_EXPORT(ExtendShortRanges);
HWY_EXPORT(CompareFloats);

namespace
{

template <class Lane>
std::vector<Lane> FirstRow(const PixelView& source)
{
    return {source.Row<Lane>(0), source.Row<Lane>(0) + source.width};
}

template <class Lane>
PixelView AsView(std::vector<Lane>& row)
{
    return {row.data(), static_cast<int>(row.size()), 1, 0, 8 * sizeof(Lane)};
}

} // namespace

void IPPEngine::WidenBW8ToBW16(const PixelView& source, const PixelView& destination)
{
    AMBRIX_DISPATCH(WidenBytes)(source, destination);
}

void IPPEngine::ConvertBW16ToFloat(const PixelView& source, const PixelView& destination)
{
    AMBRIX_DISPATCH(ShortsToFloats)(source, destination);
}

IPPEngine::ShortRange IPPEngine::MinMaxBW16(const PixelView& source)
{
    if (source.IsEmpty())
        return {};
    std::vector<int16_t> least = FirstRow<int16_t>(source), greatest = least;
    for (int y = 1; y < source.height; ++y)
        AMBRIX_DISPATCH(ExtendShortRanges)(AsView(least), AsView(greatest), source.Part(0, y, source.width, 1));
    return {std::ranges::min(least), std::ranges::max(greatest)};
}

float IPPEngine::MaxFloat(const PixelView& source)
{
    if (source.IsEmpty())
        return 0;
    std::vector<float> greatest = FirstRow<float>(source);
    for (int y = 1; y < source.height; ++y)
        MaxFloatInPlace(AsView(greatest), source.Part(0, y, source.width, 1));
    return std::ranges::max(greatest);
}

void IPPEngine::AddFloat(const PixelView& destination, const PixelView& a, const PixelView& b)
{
    AMBRIX_DISPATCH(AddFloats)(destination, a, b);
}

void IPPEngine::MultiplyFloat(const PixelView& destination, const PixelView& a, const PixelView& b)
{
    AMBRIX_DISPATCH(MultiplyFloats)(destination, a, b);
}

void IPPEngine::AddFloatInPlace(const PixelView& a, const PixelView& b)
{
    AddFloat(a, a, b);
}

void IPPEngine::SubtractFloatInPlace(const PixelView& a, const PixelView& b)
{
    AMBRIX_DISPATCH(SubtractFloats)(a, a, b);
}

void IPPEngine::MultiplyFloatInPlace(const PixelView& a, const PixelView& b)
{
    MultiplyFloat(a, a, b);
}

void IPPEngine::MaxFloatInPlace(const PixelView& a, const PixelView& b)
{
    AMBRIX_DISPATCH(MaxFloats)(a, a, b);
}

void IPPEngine::SquareFloatInPlace(const PixelView& a)
{
    MultiplyFloat(a, a, a);
}

void IPPEngine::StructureTensorProducts(const PixelView& gradientX, const PixelView& gradientY, float factor,
                                        const PixelView& xx, const PixelView& yy, const PixelView& xy)
{
    AMBRIX_DISPATCH(TensorProducts)(gradientX, gradientY, factor, xx, yy, xy);
}

void IPPEngine::CornerResponse(const PixelView& sxx, const PixelView& syy, const PixelView& sxy, float traceWeight)
{
    AMBRIX_DISPATCH(CornerResponses)(sxx, syy, sxy, traceWeight);
}

void IPPEngine::AndInPlaceBW8(const PixelView& a, const PixelView& b)
{
    for (int y = 0; y < a.RowCount(); ++y)
        CombineRow(EArithmeticLogicOperation_BitwiseAnd, a.Row(y), b.Row(y), a.Row(y), a.width);
}

void IPPEngine::CompareFloat(ComparisonOperator comparison, const PixelView& mask, const PixelView& a,
                             const PixelView& b)
{
    AMBRIX_DISPATCH(CompareFloats)(comparison, mask, a, b, 0);
}

void IPPEngine::CompareFloatConstant(ComparisonOperator comparison, float value, const PixelView& mask,
                                     const PixelView& a)
{
    AMBRIX_DISPATCH(CompareFloats)(comparison, mask, a, PixelView(), value);
}

} // namespace Veltrane::Ambrix
#endif
