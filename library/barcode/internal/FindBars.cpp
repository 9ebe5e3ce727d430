#include "barcode/internal/Bars.h"

#include "blob/classic/ObjectScan.h"
#include "core/engine/PixelView.h"
#include "geometry/Angles.h"
#include "imaging/Imaging.h"

#include <algorithm>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

using namespace ZarnImage;

constexpr int kLargestReducedSide = 256;
constexpr int kLevelRadius = 4;
constexpr int kSmallestArea = 50, kLargestShareOfRoi = 20;

/// The side of a rectangle over the axis of its ellipse of inertia.
constexpr float kSidePerAxis = 0.8660254f;
constexpr float kLeastElongation = 2, kLeastFullness = 0.7f;

/// Each pixel is the extreme of a block of 2 x 2, or of as much of it as the source has.
template <class Extreme>
EImageBW8 Halve(const EROIBW8& source, Extreme extreme)
{
    const PixelView from(source);
    EImageBW8 half((from.width + 1) / 2, (from.height + 1) / 2);
    const PixelView to(half);
    for (int y = 0; y < to.height; ++y)
    {
        const uint8_t *upper = from.Row(2 * y), *lower = from.Row(std::min(2 * y + 1, from.height - 1));
        uint8_t* row = to.Row(y);
        for (size_t x = 0, count = from.width / 2; x < count; ++x)
            row[x] = extreme(extreme(upper[2 * x], upper[2 * x + 1]), extreme(lower[2 * x], lower[2 * x + 1]));
        if (from.width % 2 == 1)
            row[to.width - 1] = extreme(upper[from.width - 1], lower[from.width - 1]);
    }
    return half;
}

/// The darkest or the brightest level around each pixel, at a reduced size.
template <class Extreme>
EImageBW8 Envelope(const EROIBW8& roi, Extreme extreme, void (*spread)(const EROIBW8*, EROIBW8*, int))
{
    EImageBW8 reduced;
    const EROIBW8* source = &roi;
    for (; std::max(source->GetWidth(), source->GetHeight()) > kLargestReducedSide; source = &reduced)
        reduced = Halve(*source, extreme);
    reduced.SetSize(source);
    spread(source, &reduced, kLevelRadius);
    return reduced;
}

/// The middle grey where the contrast is high, and 0 elsewhere, so that plain areas become one large blob.
EImageBW8 MakeLevelImage(const EROIBW8& roi)
{
    const EImageBW8 darkest = Envelope(
        roi, [](uint8_t a, uint8_t b) { return std::min(a, b); }, ErodeDisk);
    const EImageBW8 brightest = Envelope(
        roi, [](uint8_t a, uint8_t b) { return std::max(a, b); }, DilateDisk);
    EImageBW8 contrast(darkest), middle(darkest);
    Oper(EArithmeticLogicOperation_Compare, &brightest, &darkest, &contrast);
    Threshold(&contrast, &contrast, EThresholdMode_MinResidue);
    Oper(EArithmeticLogicOperation_ScaledAdd, &brightest, &darkest, &middle);
    Oper(EArithmeticLogicOperation_SetZero, &contrast, EBW8(0), &middle);

    EImageBW8 levels(roi.GetWidth(), roi.GetHeight());
    const auto ratio = [](int full, int reduced) { return static_cast<float>(full) / static_cast<float>(reduced); };
    ScaleRotate(&middle, 0, 0, 0, 0, ratio(roi.GetWidth(), middle.GetWidth()),
                ratio(roi.GetHeight(), middle.GetHeight()), 0, &levels);
    return levels;
}

} // namespace

float FoldAngle(float angle)
{
    return angle - kHalfTurn * std::floor((angle + kHalfTurn / 4) / kHalfTurn);
}

std::vector<Bar> FindBars(const EROIBW8& roi)
{
    const auto largestArea = static_cast<int>(int64_t{roi.GetWidth()} * roi.GetHeight() / kLargestShareOfRoi);
    if (largestArea < kSmallestArea)
        return {};

    const EImageBW8 levels = MakeLevelImage(roi);
    ClassicBlob::ObjectScan blobs(
        roi, levels, {.blackClass = 1, .whiteClass = 2, .smallestArea = kSmallestArea, .largestArea = largestArea});
    if (blobs.Count() == 0)
        return {};
    blobs.Analyse({Feature_Area, Feature_GravityCenterX, Feature_GravityCenterY, Feature_EllipseWidth,
                   Feature_EllipseHeight, Feature_EllipseAngle});

    std::vector<Bar> bars;
    for (int blob = 0; blob < blobs.Count(); ++blob)
    {
        const auto feature = [&](EObjectFeature which) { return blobs.FloatFeature(which, blob); };
        const float length = kSidePerAxis * feature(Feature_EllipseWidth);
        const float width = kSidePerAxis * feature(Feature_EllipseHeight);
        const auto area = static_cast<float>(blobs.IntFeature(Feature_Area, blob));
        if (length >= kLeastElongation * width && area > kLeastFullness * length * width)
            bars.push_back({feature(Feature_GravityCenterX), feature(Feature_GravityCenterY), length,
                            FoldAngle(kQuarterTurn - feature(Feature_EllipseAngle))});
    }
    return bars;
}

} // namespace Veltrane::Ambrix::BarCodes
