#include "imaging/detectors/engine/EdgeStage.h"

#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"
#include "imaging/point/engine/PointRows.h"

#include <algorithm>
#include <bit>
#include <vector>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/detectors/engine/EdgeStage.cpp"
#include "core/engine/Simd.h"

#include "imaging/filters/internal/RowBlocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using Shorts = Vector<int16_t>;
constexpr auto kShorts = kTag<int16_t>;

/// The classes of a pixel. All others are 0.
constexpr uint8_t kWeak = 1, kEdge = 255;

/// A row of gradients with their magnitudes. Each has zeros before and after it.
struct GradientRow
{
    int16_t *x, *y, *magnitude;
};

void ReadRow(const int16_t* gx, const int16_t* gy, GradientRow row, int width)
{
    std::copy_n(gx, width, row.x);
    std::copy_n(gy, width, row.y);
    for (int x = 0; x < width; x += kLanes<int16_t>)
        hn::StoreU(hn::Abs(hn::LoadU(kShorts, row.x + x)) + hn::Abs(hn::LoadU(kShorts, row.y + x)), kShorts,
                   row.magnitude + x);
}

void ClassifyRidges(const int16_t* above, GradientRow row, const int16_t* below, int16_t low, int16_t high,
                    uint8_t* classes, int width)
{
    FillRow<kLanes<int16_t>>(classes, width, [=](int x, uint8_t* block) HWY_ATTR {
        const auto at = [x](const int16_t* values, int dx) HWY_ATTR { return hn::LoadU(kShorts, values + x + dx); };
        const Shorts gx = at(row.x, 0), gy = at(row.y, 0), magnitude = at(row.magnitude, 0);
        const Shorts across = hn::Abs(gx), down = hn::Abs(gy), one = hn::Set(kShorts, 1);

        // The whole part of 0.4142 |gx|, exact up to 1020. That is tan 22.5°, and tan 67.5° is 2 more.
        const Shorts slope = hn::MulHigh(across, hn::Set(kShorts, 27145));
        const Shorts horizontal = hn::Max(at(row.magnitude, -1), at(row.magnitude, 1) - one);
        const Shorts vertical = hn::Max(at(above, 0), at(below, 0) - one);
        const Shorts diagonal =
            hn::IfThenElse(hn::Xor(gx, gy) < hn::Zero(kShorts), hn::Max(at(above, 1), at(below, -1)),
                           hn::Max(at(above, -1), at(below, 1)));
        const Shorts rival = hn::IfThenElse(
            down > slope, hn::IfThenElse(down > slope + across + across, vertical, diagonal), horizontal);

        const Shorts strength =
            hn::IfThenElse(magnitude > hn::Set(kShorts, high), hn::Set(kShorts, kEdge), hn::Set(kShorts, kWeak));
        StoreLevels(hn::IfThenElseZero(magnitude > hn::Max(rival, hn::Set(kShorts, low)), strength), block);
    });
}

void Suppress(const PixelView& gx, const PixelView& gy, int16_t low, int16_t high, const PixelView& classes)
{
    constexpr int kBandHeight = 3, kPlanes = 3;
    const int width = classes.width, height = classes.height;
    const WorkImage band(width + kLanes<int16_t> + 2, (kBandHeight + 1) * kPlanes, 16);
    IPPEngine::SetBlock(0, band.View());

    // The rows take turns in the band. After it comes one that stays 0.
    const auto row = [&](int y) {
        const int first = (y < 0 || y >= height ? kBandHeight : y % kBandHeight) * kPlanes;
        const auto plane = [&](int i) { return band.View().Row<int16_t>(first + i) + 1; };
        return GradientRow{plane(0), plane(1), plane(2)};
    };
    for (int y = -1; y < height; ++y)
    {
        if (y + 1 < height)
            ReadRow(gx.Row<int16_t>(y + 1), gy.Row<int16_t>(y + 1), row(y + 1), width);
        if (y >= 0)
            ClassifyRidges(row(y - 1).magnitude, row(y), row(y + 1).magnitude, low, high, classes.Row(y), width);
    }
}

/// Makes an edge of a weak pixel and of all that are connected to it.
void Promote(uint8_t* seed, ptrdiff_t pitch, std::vector<uint8_t*>& pending)
{
    const ptrdiff_t neighbours[] = {-pitch - 1, -pitch, -pitch + 1, -1, 1, pitch - 1, pitch, pitch + 1};
    *seed = kEdge;
    pending.push_back(seed);
    while (!pending.empty())
    {
        uint8_t* pixel = pending.back();
        pending.pop_back();
        for (const ptrdiff_t offset : neighbours)
            if (pixel[offset] == kWeak)
            {
                pixel[offset] = kEdge;
                pending.push_back(pixel + offset);
            }
    }
}

/// Only a weak pixel that touches an edge starts a search, and a whole vector of pixels is tested for that at once.
void GrowEdges(const PixelView& classes)
{
    constexpr auto kBytes = kTag<uint8_t>;
    const ptrdiff_t pitch = classes.pitch;
    std::vector<uint8_t*> pending;
    for (int y = 0; y < classes.height; ++y)
        for (int x = 0; x < classes.width; x += kLanes<uint8_t>)
        {
            uint8_t* block = classes.Row(y) + x;
            auto strongest = hn::Zero(kBytes);
            for (const uint8_t* row : {block - pitch, block + 0, block + pitch})
                strongest = hn::Max(hn::Max(strongest, hn::LoadU(kBytes, row - 1)),
                                    hn::Max(hn::LoadU(kBytes, row), hn::LoadU(kBytes, row + 1)));
            const auto seeds =
                hn::And(hn::LoadU(kBytes, block) == hn::Set(kBytes, kWeak), strongest == hn::Set(kBytes, kEdge));
            if (hn::AllFalse(kBytes, seeds))
                continue;

            uint64_t bits = 0;
            hn::StoreMaskBits(kBytes, seeds, reinterpret_cast<uint8_t*>(&bits));
            for (; bits != 0; bits &= bits - 1)
                Promote(block + std::countr_zero(bits), pitch, pending);
        }
}

/// The classes have zeros around them: a pixel on every side, and a vector more to the right.
void FindEdges(const PixelView& gx, const PixelView& gy, int16_t low, int16_t high, const PixelView& classes)
{
    Suppress(gx, gy, low, high, classes);
    GrowEdges(classes);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(FindEdges);

void EdgeStage::Apply(const PixelView& gx, const PixelView& gy, float low, float high, const PixelView& destination)
{
    if (high <= 1)
        return IPPEngine::SetBlock(0, destination);

    constexpr int kWidestVector = 64;
    const int width = destination.width, height = destination.height;
    m_classes.SetSize(width + 2 + kWidestVector, height + 2);
    const PixelView framed(m_classes), classes = framed.Part(1, 1, width, height);
    IPPEngine::SetBlock(0, framed);

    const auto whole = [](float threshold) { return static_cast<int16_t>(std::min<float>(threshold, INT16_MAX)); };
    AMBRIX_DISPATCH(FindEdges)(gx, gy, whole(low), whole(high), classes);

    constexpr IPPEngine::LevelClasses kOnlyEdges{UINT8_MAX, UINT8_MAX, 0, UINT8_MAX, UINT8_MAX};
    for (int y = 0; y < height; ++y)
        IPPEngine::ClassifyRow(classes.Row(y), destination.Row(y), width, kOnlyEdges);
}

} // namespace Veltrane::Ambrix
#endif
