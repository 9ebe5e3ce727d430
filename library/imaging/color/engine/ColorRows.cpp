#include "imaging/color/engine/ColorRows.h"

#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/color/engine/ColorRows.cpp"
#include "core/engine/Simd.h"
#include "imaging/point/engine/VectorLoop.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using IPPEngine::ByteOfComponent;
using IPPEngine::ColorRange;
using IPPEngine::kComponents;

// The BT.601 weights, in 65536ths.
constexpr uint16_t kRedWeight = 19595, kGreenWeight = 38470, kBlueWeight = 7471;

template <class Tag>
struct ColorVector
{
    hn::Vec<Tag> c0, c1, c2;
};

template <class Tag>
HWY_INLINE ColorVector<Tag> LoadColors(Tag tag, const uint8_t* row, int x)
{
    ColorVector<Tag> colors;
    hn::LoadInterleaved3(tag, row + kComponents * x, colors.c2, colors.c1, colors.c0);
    return colors;
}

template <class Tag>
HWY_INLINE void StoreColors(const ColorVector<Tag>& colors, Tag tag, uint8_t* row, int x)
{
    hn::StoreInterleaved3(colors.c2, colors.c1, colors.c0, tag, row + kComponents * x);
}

const EC24& ColorAt(const uint8_t* row, int x)
{
    return reinterpret_cast<const EC24*>(row)[x];
}

void GreyToColor(const uint8_t* grey, uint8_t* color, int width)
{
    int x = ForEachVector(width, [=](auto tag, int i) HWY_ATTR {
        const auto levels = hn::LoadU(tag, grey + i);
        StoreColors({levels, levels, levels}, tag, color, i);
    });
    for (; x < width; ++x)
        std::memset(color + kComponents * x, grey[x], kComponents);
}

/// Takes and gives levels in the high bytes of 16-bit lanes.
template <class Tag, class Vector>
HWY_INLINE Vector Luma(Tag tag, Vector red, Vector green, Vector blue)
{
    return hn::MulHigh(red, hn::Set(tag, kRedWeight)) + hn::MulHigh(green, hn::Set(tag, kGreenWeight)) +
           hn::MulHigh(blue, hn::Set(tag, kBlueWeight)) + hn::Set(tag, 128);
}

void ColorToGrey(const uint8_t* color, uint8_t* grey, int width)
{
    int x = ForEachVector(width, [=](auto tag, int i) HWY_ATTR {
        const hn::Repartition<uint16_t, decltype(tag)> pairs;
        const auto colors = LoadColors(tag, color, i);
        const auto red = hn::BitCast(pairs, colors.c0), green = hn::BitCast(pairs, colors.c1),
                   blue = hn::BitCast(pairs, colors.c2), high = hn::Set(pairs, 0xFF00);
        const auto even = Luma(pairs, hn::ShiftLeft<8>(red), hn::ShiftLeft<8>(green), hn::ShiftLeft<8>(blue));
        const auto odd = Luma(pairs, red & high, green & high, blue & high);
        hn::StoreU(hn::BitCast(tag, hn::ShiftRight<8>(even) | (odd & high)), tag, grey + i);
    });
    for (; x < width; ++x)
    {
        const EC24 pixel = ColorAt(color, x);
        const int sum = (pixel.C0 * kRedWeight >> 8) + (pixel.C1 * kGreenWeight >> 8) + (pixel.C2 * kBlueWeight >> 8);
        grey[x] = static_cast<uint8_t>((sum + 128) >> 8);
    }
}

void GetOneComponent(const uint8_t* color, uint8_t* grey, int width, int component)
{
    int x = ForEachVector(width, [=](auto tag, int i) HWY_ATTR {
        const auto colors = LoadColors(tag, color, i);
        hn::StoreU(component == 0 ? colors.c0 : component == 1 ? colors.c1 : colors.c2, tag, grey + i);
    });
    for (; x < width; ++x)
        grey[x] = color[kComponents * x + ByteOfComponent(component)];
}

void SetOneComponent(const uint8_t* grey, uint8_t* color, int width, int component)
{
    int x = ForEachVector(width, [=](auto tag, int i) HWY_ATTR {
        const auto levels = hn::LoadU(tag, grey + i);
        const auto old = LoadColors(tag, color, i);
        StoreColors(
            {component == 0 ? levels : old.c0, component == 1 ? levels : old.c1, component == 2 ? levels : old.c2}, tag,
            color, i);
    });
    for (; x < width; ++x)
        color[kComponents * x + ByteOfComponent(component)] = grey[x];
}

void OverlayColors(const uint8_t* first, const uint8_t* second, uint8_t* destination, int width)
{
    int x = ForEachVector(width, [=](auto tag, int i) HWY_ATTR {
        const auto a = LoadColors(tag, first, i), b = LoadColors(tag, second, i);
        const auto black = (b.c0 | b.c1 | b.c2) == hn::Zero(tag);
        StoreColors(
            {hn::IfThenElse(black, a.c0, b.c0), hn::IfThenElse(black, a.c1, b.c1), hn::IfThenElse(black, a.c2, b.c2)},
            tag, destination, i);
    });
    for (; x < width; ++x)
        reinterpret_cast<EC24*>(destination)[x] = ColorAt(ColorAt(second, x) == EC24() ? first : second, x);
}

/// Not 0 where a level lies outside the bounds.
template <class Tag, class Vector>
HWY_INLINE Vector Excess(Tag tag, Vector levels, uint8_t minimum, uint8_t maximum)
{
    return hn::SaturatedSub(hn::Set(tag, minimum), levels) | hn::SaturatedSub(levels, hn::Set(tag, maximum));
}

void SelectColors(const uint8_t* color, uint8_t* grey, int width, ColorRange range)
{
    const EC24 low = range.minimum, high = range.maximum;
    int x = ForEachVector(width, [=](auto tag, int i) HWY_ATTR {
        const auto colors = LoadColors(tag, color, i);
        const auto excess = Excess(tag, colors.c0, low.C0, high.C0) | Excess(tag, colors.c1, low.C1, high.C1) |
                            Excess(tag, colors.c2, low.C2, high.C2);
        hn::StoreU(hn::IfThenElse(excess == hn::Zero(tag), hn::Set(tag, range.inside), hn::Set(tag, range.outside)),
                   tag, grey + i);
    });
    for (; x < width; ++x)
    {
        const EC24 pixel = ColorAt(color, x);
        const bool inside = pixel.C0 >= low.C0 && pixel.C0 <= high.C0 && pixel.C1 >= low.C1 && pixel.C1 <= high.C1 &&
                            pixel.C2 >= low.C2 && pixel.C2 <= high.C2;
        grey[x] = inside ? range.inside : range.outside;
    }
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(GreyToColor);
HWY_EXPORT(ColorToGrey);
HWY_EXPORT(GetOneComponent);
HWY_EXPORT(SetOneComponent);
HWY_EXPORT(OverlayColors);
HWY_EXPORT(SelectColors);

void IPPEngine::GreyToColorRow(const uint8_t* grey, uint8_t* color, int width)
{
    AMBRIX_DISPATCH(GreyToColor)(grey, color, width);
}

void IPPEngine::ColorToGreyRow(const uint8_t* color, uint8_t* grey, int width)
{
    AMBRIX_DISPATCH(ColorToGrey)(color, grey, width);
}

void IPPEngine::GetComponentRow(const uint8_t* color, uint8_t* grey, int width, int component)
{
    AMBRIX_DISPATCH(GetOneComponent)(color, grey, width, component);
}

void IPPEngine::SetComponentRow(const uint8_t* grey, uint8_t* color, int width, int component)
{
    AMBRIX_DISPATCH(SetOneComponent)(grey, color, width, component);
}

void IPPEngine::OverlayColorRow(const uint8_t* first, const uint8_t* second, uint8_t* destination, int width)
{
    AMBRIX_DISPATCH(OverlayColors)(first, second, destination, width);
}

void IPPEngine::ColorRangeRow(const uint8_t* color, uint8_t* grey, int width, ColorRange range)
{
    AMBRIX_DISPATCH(SelectColors)(color, grey, width, range);
}

} // namespace Veltrane::Ambrix
#endif
