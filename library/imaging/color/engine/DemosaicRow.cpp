#include "imaging/color/engine/ColorRows.h"

#include <cstdlib>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/color/engine/DemosaicRow.cpp"
#include "core/engine/Simd.h"
#include "imaging/point/engine/VectorLoop.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using IPPEngine::MosaicRow;

// "Own" is the colour that a row holds beside green, and "other" the one that its neighbours hold.

EC24 InterpolatePixel(const MosaicRow& row, int x, bool improved)
{
    const int left = IPPEngine::MirrorInMosaic(x - 1, row.width), right = IPPEngine::MirrorInMosaic(x + 1, row.width);
    const int across = row.levels[left] + row.levels[right], along = row.above[x] + row.below[x];

    int own = (across + 1) / 2, green = row.levels[x], other = (along + 1) / 2;
    if ((x % 2 == 0) != row.startsWithGreen)
    {
        const int steeperAcross =
            std::abs(row.levels[left] - row.levels[right]) - std::abs(row.above[x] - row.below[x]);
        green =
            !improved || steeperAcross == 0 ? (across + along + 2) / 4 : ((steeperAcross > 0 ? along : across) + 1) / 2;
        own = row.levels[x];
        other = (row.above[left] + row.above[right] + row.below[left] + row.below[right] + 2) / 4;
    }
    return EC24(row.holdsRed ? own : other, green, row.holdsRed ? other : own);
}

/// (a + b + c + d + 2) / 4 within bytes: the average of two averages is one too high if it and one of them round up.
template <class Tag, class Vector>
HWY_INLINE Vector AverageOfFour(Tag tag, Vector a, Vector b, Vector c, Vector d)
{
    const Vector first = hn::AverageRound(a, b), second = hn::AverageRound(c, d);
    return hn::AverageRound(first, second) - (((a ^ b) | (c ^ d)) & (first ^ second) & hn::Set(tag, 1));
}

template <class Vector>
HWY_INLINE Vector Distance(Vector a, Vector b)
{
    return hn::SaturatedSub(a, b) | hn::SaturatedSub(b, a);
}

/// x is odd.
template <class Tag>
HWY_INLINE void InterpolateVector(Tag tag, const MosaicRow& row, int x, uint8_t* color, bool improved)
{
    const auto left = hn::LoadU(tag, row.levels + x - 1), centre = hn::LoadU(tag, row.levels + x),
               right = hn::LoadU(tag, row.levels + x + 1), up = hn::LoadU(tag, row.above + x),
               down = hn::LoadU(tag, row.below + x);
    const auto across = hn::AverageRound(left, right), along = hn::AverageRound(up, down);
    const auto corners = AverageOfFour(tag, hn::LoadU(tag, row.above + x - 1), hn::LoadU(tag, row.above + x + 1),
                                       hn::LoadU(tag, row.below + x - 1), hn::LoadU(tag, row.below + x + 1));
    auto missingGreen = AverageOfFour(tag, left, right, up, down);
    if (improved)
    {
        const auto slopeAcross = Distance(left, right), slopeAlong = Distance(up, down);
        missingGreen = hn::IfThenElse(slopeAcross == slopeAlong, missingGreen,
                                      hn::IfThenElse(slopeAcross > slopeAlong, along, across));
    }

    const hn::Repartition<uint16_t, Tag> pairs;
    const auto isGreen = hn::MaskFromVec(hn::BitCast(tag, hn::Set(pairs, row.startsWithGreen ? 0xFF00 : 0x00FF)));
    const auto own = hn::IfThenElse(isGreen, across, centre), other = hn::IfThenElse(isGreen, along, corners);
    hn::StoreInterleaved3(row.holdsRed ? other : own, hn::IfThenElse(isGreen, centre, missingGreen),
                          row.holdsRed ? own : other, tag, color + IPPEngine::kComponents * x);
}

void Demosaic(MosaicRow row, uint8_t* color, bool improved)
{
    EC24* pixels = reinterpret_cast<EC24*>(color);
    pixels[0] = InterpolatePixel(row, 0, improved);
    int x = 1 + ForEachVector(row.width - 2,
                              [=](auto tag, int i) HWY_ATTR { InterpolateVector(tag, row, 1 + i, color, improved); });
    for (; x < row.width; ++x)
        pixels[x] = InterpolatePixel(row, x, improved);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(Demosaic);

void IPPEngine::DemosaicRow(MosaicRow row, uint8_t* color, bool improved)
{
    AMBRIX_DISPATCH(Demosaic)(row, color, improved);
}

} // namespace Veltrane::Ambrix
#endif
