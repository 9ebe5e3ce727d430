#include "core/Rounding.h"
#include "imaging/point/engine/PointRows.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/point/engine/LevelRows.cpp"
#include "core/engine/Simd.h"
#include "imaging/point/engine/VectorLoop.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using IPPEngine::kFactorBits;
using IPPEngine::LevelClasses;
using IPPEngine::ShadingRows;

void Classify(const uint8_t* source, uint8_t* destination, int count, LevelClasses classes)
{
    int x = ForEachVector(count, [=](auto tag, int i) HWY_ATTR {
        const auto levels = hn::LoadU(tag, source + i);
        const auto notAbove = hn::IfThenElse(levels < hn::Set(tag, classes.low), hn::Set(tag, classes.below),
                                             hn::Set(tag, classes.between));
        hn::StoreU(hn::IfThenElse(levels > hn::Set(tag, classes.high), hn::Set(tag, classes.above), notAbove), tag,
                   destination + i);
    });
    for (; x < count; ++x)
        destination[x] = source[x] > classes.high  ? classes.above
                         : source[x] < classes.low ? classes.below
                                                   : classes.between;
}

void ApplyMask(const uint8_t* mask, uint8_t* destination, int count, uint8_t value, bool whereZero)
{
    int x = ForEachVector(count, [=](auto tag, int i) HWY_ATTR {
        const auto isZero = hn::LoadU(tag, mask + i) == hn::Zero(tag);
        const auto kept = hn::LoadU(tag, destination + i), set = hn::Set(tag, value);
        hn::StoreU(whereZero ? hn::IfThenElse(isZero, set, kept) : hn::IfThenElse(isZero, kept, set), tag,
                   destination + i);
    });
    for (; x < count; ++x)
        if ((mask[x] == 0) == whereZero)
            destination[x] = value;
}

/// A shuffle looks up 16 entries, so the higher bits of the level choose among shuffles, halving the table each time.
template <int entries, class Tag, class Vector>
HWY_INLINE Vector LookUpVector(Tag tag, Vector levels, const uint8_t* table)
{
    constexpr int kShuffleEntries = 16, kHalf = entries / 2;
    if constexpr (entries == kShuffleEntries)
        return hn::TableLookupBytes(hn::LoadDup128(tag, table), hn::And(levels, hn::Set(tag, kShuffleEntries - 1)));
    else
        return hn::IfThenElse(hn::TestBit(levels, hn::Set(tag, kHalf)), LookUpVector<kHalf>(tag, levels, table + kHalf),
                              LookUpVector<kHalf>(tag, levels, table));
}

void LookUp(const uint8_t* source, uint8_t* destination, int count, const uint8_t* table)
{
    int x = 0;
    // Sixteen shuffles for sixteen pixels would be slower than the scalar loop.
    if constexpr (hn::MaxLanes(hn::ScalableTag<uint8_t>()) > 16)
    {
        x = ForEachVector(count, [=](auto tag, int i) HWY_ATTR {
            hn::StoreU(LookUpVector<256>(tag, hn::LoadU(tag, source + i), table), tag, destination + i);
        });
    }
    for (; x < count; ++x)
        destination[x] = table[source[x]];
}

void ShiftShading(const uint8_t* source, uint8_t* destination, int count, ShadingRows light)
{
    int x = ForEachVector<int16_t>(count, [=](auto tag, int i) HWY_ATTR {
        const auto shift = LoadLevels(tag, light.level + i) - LoadLevels(tag, light.reference + i);
        StoreLevels(LoadLevels(tag, source + i) + shift, tag, destination + i);
    });
    for (; x < count; ++x)
        destination[x] = SaturateToByte(source[x] + light.level[x] - light.reference[x]);
}

void ScaleShading(const uint8_t* source, uint8_t* destination, int count, ShadingRows light, ShadingRows dark)
{
    int x = ForEachVector<int32_t>(count, [=](auto tag, int i) HWY_ATTR {
        const auto white = hn::Set(tag, 255);
        const auto darkReference = LoadLevels(tag, dark.reference + i), darkLevel = LoadLevels(tag, dark.level + i);
        const auto product =
            (LoadLevels(tag, source + i) - darkReference) * (LoadLevels(tag, light.level + i) - darkLevel);
        const auto span = LoadLevels(tag, light.reference + i) - darkReference;
        StoreLevels(hn::Min(Quotient(tag, product, span, white) + darkLevel, white), tag, destination + i);
    });
    for (; x < count; ++x)
    {
        const int product = (source[x] - dark.reference[x]) * (light.level[x] - dark.level[x]);
        const int span = light.reference[x] - dark.reference[x];
        destination[x] = span ? SaturateToByte(product / span + dark.level[x]) : 255;
    }
}

void ScaleColumns(const uint8_t* source, uint8_t* destination, int count, const int32_t* factors,
                  const int32_t* offsets)
{
    int x = ForEachVector<int32_t>(count, [=](auto tag, int i) HWY_ATTR {
        const auto scaled = hn::ShiftRight<kFactorBits>(LoadLevels(tag, source + i) * hn::LoadU(tag, factors + i));
        StoreLevels(hn::Min(scaled + hn::LoadU(tag, offsets + i), hn::Set(tag, 255)), tag, destination + i);
    });
    for (; x < count; ++x)
        destination[x] = SaturateToByte((source[x] * factors[x] >> kFactorBits) + offsets[x]);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(Classify);
HWY_EXPORT(ApplyMask);
HWY_EXPORT(LookUp);
HWY_EXPORT(ShiftShading);
HWY_EXPORT(ScaleShading);
HWY_EXPORT(ScaleColumns);

void IPPEngine::ClassifyRow(const uint8_t* source, uint8_t* destination, int count, LevelClasses classes)
{
    AMBRIX_DISPATCH(Classify)(source, destination, count, classes);
}

void IPPEngine::MaskRow(const uint8_t* mask, uint8_t* destination, int count, uint8_t value, bool whereZero)
{
    AMBRIX_DISPATCH(ApplyMask)(mask, destination, count, value, whereZero);
}

void IPPEngine::LookUpRow(const uint8_t* source, uint8_t* destination, int count, const uint8_t* table)
{
    AMBRIX_DISPATCH(LookUp)(source, destination, count, table);
}

void IPPEngine::ShiftShadingRow(const uint8_t* source, uint8_t* destination, int count, ShadingRows light)
{
    AMBRIX_DISPATCH(ShiftShading)(source, destination, count, light);
}

void IPPEngine::ScaleShadingRow(const uint8_t* source, uint8_t* destination, int count, ShadingRows light,
                                ShadingRows dark)
{
    AMBRIX_DISPATCH(ScaleShading)(source, destination, count, light, dark);
}

void IPPEngine::ScaleColumnsRow(const uint8_t* source, uint8_t* destination, int count, const int32_t* factors,
                                const int32_t* offsets)
{
    AMBRIX_DISPATCH(ScaleColumns)(source, destination, count, factors, offsets);
}

} // namespace Veltrane::Ambrix
#endif
