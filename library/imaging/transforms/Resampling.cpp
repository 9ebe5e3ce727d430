#include "imaging/transforms/Resampling.h"

#include "core/Rounding.h"
#include "core/Zarn.h"
#include "core/engine/Solvers.h"
#include "imaging/transforms/internal/FixedPoint.h"
#include "imaging/transforms/internal/ResamplingTarget.h"
#include "imaging/transforms/internal/Samplers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

struct Pivot
{
    float x, y;

    Pivot operator-(Pivot other) const { return {x - other.x, y - other.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    double Direction() const { return x == 0 && y == 0 ? 0 : std::atan2(double{y}, double{x}); }
};

/// From the source to the destination.
struct AffineMap
{
    float m00, m01, t0, m10, m11, t1;
};

AffineMap ScaleRotateMap(Pivot from, Pivot to, float scaleX, float scaleY, float angle)
{
    const double radians = Zarn::ToRadians(angle);
    const auto cosine = static_cast<float>(std::cos(radians)), sine = static_cast<float>(std::sin(radians));
    const float m00 = cosine * scaleX, m01 = sine * scaleY, m10 = -sine * scaleX, m11 = cosine * scaleY;
    return {m00, m01, to.x - (m00 * from.x + m01 * from.y), m10, m11, to.y - (m10 * from.x + m11 * from.y)};
}

AffineMap TwoPivotMap(Pivot from0, Pivot from1, Pivot to0, Pivot to1, bool scaling)
{
    const Pivot from = from1 - from0, to = to1 - to0;
    const float turn = Zarn::FromRadians(static_cast<float>(to.Direction() - from.Direction()));
    const float scale = scaling ? to.Length() / from.Length() : 1;
    return ScaleRotateMap(from0, to0, scale, scale, -turn);
}

AffineMap ThreePivotMap(const std::array<Pivot, 3>& from, const std::array<Pivot, 3>& to)
{
    const float columns[] = {from[0].x, from[1].x, from[2].x, from[0].y, from[1].y, from[2].y, 1, 1, 1};
    float x[] = {to[0].x, to[1].x, to[2].x}, y[] = {to[0].y, to[1].y, to[2].y};
    Math::Solve3x3(columns, 3, x);
    Math::Solve3x3(columns, 3, y);
    return {x[0], x[1], x[2], y[0], y[1], y[2]};
}

/// One row of the inverse map, from its two linear coefficients.
IPPEngine::AffineCoordinate InverseCoordinate(const AffineMap& map, float perColumn, float perRow)
{
    using namespace FixedPoint;
    return {FromFloat(-(perColumn * map.t0 + perRow * map.t1), kOriginLimit, EError_NullConstant),
            FromFloat(perColumn, kStepLimit, EError_NullConstant), FromFloat(perRow, kStepLimit, EError_NullConstant)};
}

void Resample(const EBaseROI* source, const EBaseROI* destination, const AffineMap& map, int interpolationBits)
{
    const ResamplingTarget target(source, destination);
    for (const float coefficient : {map.m00, map.m01, map.m10, map.m11})
        Check(std::abs(coefficient) < FixedPoint::kStepLimit, EError_NullConstant);
    const float determinant = map.m00 * map.m11 - map.m01 * map.m10;
    Check(determinant != 0, EError_NullConstant);

    const auto x = InverseCoordinate(map, map.m11 / determinant, -map.m01 / determinant);
    const auto y = InverseCoordinate(map, -map.m10 / determinant, map.m00 / determinant);
    Check(interpolationBits == 0 || interpolationBits == 4 || interpolationBits == 8, EError_ParametersOutOfRange);
    IPPEngine::ResampleAffine(target.Source(), target.Destination(), x, y, interpolationBits);
}

/// Where each of the equal parts of a length begins, and where the last one ends.
std::vector<int> Partition(int length, int parts)
{
    std::vector<int> bounds(parts + 1);
    for (int64_t i = 0; i <= parts; ++i)
        bounds[i] = static_cast<int>(i * length / parts);
    return bounds;
}

void AverageBlocks(const PixelView& source, const PixelView& destination)
{
    const int channels = source.BytesPerPixel();
    const std::vector<int> rows = Partition(source.height, destination.height);
    const std::vector<int> columns = Partition(source.width, destination.width);
    std::vector<uint64_t> columnSums(source.RowBytes());
    for (int y = 0; y < destination.height; ++y)
    {
        std::fill(columnSums.begin(), columnSums.end(), 0);
        for (int row = rows[y]; row < rows[y + 1]; ++row)
            std::transform(columnSums.begin(), columnSums.end(), source.Row(row), columnSums.begin(), std::plus<>());

        for (int x = 0; x < destination.width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                uint64_t sum = 0;
                for (int column = columns[x]; column < columns[x + 1]; ++column)
                    sum += columnSums[column * channels + c];
                const int count = (rows[y + 1] - rows[y]) * (columns[x + 1] - columns[x]);
                destination.At(x * channels + c, y) = static_cast<uint8_t>(sum / count);
            }
    }
}

void ShrinkPixels(const EBaseROI* source, const EBaseROI* destination)
{
    const ResamplingTarget target(source, destination);
    if (destination->IsEmpty())
        return;
    Check(destination->GetWidth() <= source->GetWidth() && destination->GetHeight() <= source->GetHeight(),
          EError_ImageSizeMismatch);
    AverageBlocks(target.Source(), target.Destination());
}

/// The mean distance of a rectangle's points from its centre.
float MeanRadius(float width, float height)
{
    const float diagonal = std::sqrt(width * width + height * height);
    return diagonal / 6 + width * width * std::log((height + diagonal) / width) / (12 * height) +
           height * height * std::log((width + diagonal) / height) / (12 * width);
}

/// A range is a width: negative, not finite, or needing more samples than an int counts, it throws the error.
int SampleCount(float range, float step, EError error)
{
    const double count = std::round(double(range) / step) + 1.0;
    Check(range >= 0 && count <= std::numeric_limits<int>::max(), error);
    return TruncateToInt(count);
}

float FittingStep(float range, int count)
{
    return count == 1 ? 0 : range / static_cast<float>(count - 1.0);
}

/// A number that is not finite would make every pixel of the map NaN, and no fixed-point step could say why.
void CheckFinite(std::initializer_list<float> numbers, const char* call)
{
    for (const float number : numbers)
        if (!std::isfinite(number))
            throw EException(EError_ParametersOutOfRange,
                             std::string(call) + " takes finite coordinates, scales and angles only");
}

} // namespace

void ZarnImage::ScaleRotate(const EROIBW8* source, float sourceX, float sourceY, float destinationX, float destinationY,
                            float scaleX, float scaleY, float angle, EROIBW8* destination, int interpolationBits)
{
    CheckFinite({sourceX, sourceY, destinationX, destinationY, scaleX, scaleY, angle}, "ScaleRotate");
    const AffineMap map = ScaleRotateMap({sourceX, sourceY}, {destinationX, destinationY}, scaleX, scaleY, angle);
    Resample(source, destination, map, interpolationBits);
}

void ZarnImage::ScaleRotate(const EROIC24* source, float sourceX, float sourceY, float destinationX, float destinationY,
                            float scaleX, float scaleY, float angle, EROIC24* destination, int interpolationBits)
{
    CheckFinite({sourceX, sourceY, destinationX, destinationY, scaleX, scaleY, angle}, "ScaleRotate");
    const AffineMap map = ScaleRotateMap({sourceX, sourceY}, {destinationX, destinationY}, scaleX, scaleY, angle);
    Resample(source, destination, map, interpolationBits);
}

void ZarnImage::Register(const EROIBW8* source, EROIBW8* destination, float sourceX0, float sourceY0, float sourceX1,
                         float sourceY1, float destinationX0, float destinationY0, float destinationX1,
                         float destinationY1, int interpolationBits, bool scaling)
{
    CheckFinite({sourceX0, sourceY0, sourceX1, sourceY1, destinationX0, destinationY0, destinationX1, destinationY1},
                "Register");
    const AffineMap map = TwoPivotMap({sourceX0, sourceY0}, {sourceX1, sourceY1}, {destinationX0, destinationY0},
                                      {destinationX1, destinationY1}, scaling);
    Resample(source, destination, map, interpolationBits);
}

void ZarnImage::Register(const EROIC24* source, EROIC24* destination, float sourceX0, float sourceY0, float sourceX1,
                         float sourceY1, float destinationX0, float destinationY0, float destinationX1,
                         float destinationY1, int interpolationBits, bool scaling)
{
    CheckFinite({sourceX0, sourceY0, sourceX1, sourceY1, destinationX0, destinationY0, destinationX1, destinationY1},
                "Register");
    const AffineMap map = TwoPivotMap({sourceX0, sourceY0}, {sourceX1, sourceY1}, {destinationX0, destinationY0},
                                      {destinationX1, destinationY1}, scaling);
    Resample(source, destination, map, interpolationBits);
}

void ZarnImage::Register(const EROIBW8* source, EROIBW8* destination, float sourceX0, float sourceY0, float sourceX1,
                         float sourceY1, float sourceX2, float sourceY2, float destinationX0, float destinationY0,
                         float destinationX1, float destinationY1, float destinationX2, float destinationY2,
                         int interpolationBits)
{
    CheckFinite({sourceX0, sourceY0, sourceX1, sourceY1, sourceX2, sourceY2, destinationX0, destinationY0,
                 destinationX1, destinationY1, destinationX2, destinationY2},
                "Register");
    const AffineMap map = ThreePivotMap(
        {{{sourceX0, sourceY0}, {sourceX1, sourceY1}, {sourceX2, sourceY2}}},
        {{{destinationX0, destinationY0}, {destinationX1, destinationY1}, {destinationX2, destinationY2}}});
    Resample(source, destination, map, interpolationBits);
}

void ZarnImage::Register(const EROIC24* source, EROIC24* destination, float sourceX0, float sourceY0, float sourceX1,
                         float sourceY1, float sourceX2, float sourceY2, float destinationX0, float destinationY0,
                         float destinationX1, float destinationY1, float destinationX2, float destinationY2,
                         int interpolationBits)
{
    CheckFinite({sourceX0, sourceY0, sourceX1, sourceY1, sourceX2, sourceY2, destinationX0, destinationY0,
                 destinationX1, destinationY1, destinationX2, destinationY2},
                "Register");
    const AffineMap map = ThreePivotMap(
        {{{sourceX0, sourceY0}, {sourceX1, sourceY1}, {sourceX2, sourceY2}}},
        {{{destinationX0, destinationY0}, {destinationX1, destinationY1}, {destinationX2, destinationY2}}});
    Resample(source, destination, map, interpolationBits);
}

void ZarnImage::AffineTransform(const EROIBW8* source, float m00, float m01, float t0, float m10, float m11, float t1,
                                EROIBW8* destination, int interpolationBits)
{
    CheckFinite({m00, m01, t0, m10, m11, t1}, "AffineTransform");
    Resample(source, destination, {m00, m01, t0, m10, m11, t1}, interpolationBits);
}

void ZarnImage::AffineTransform(const EROIC24* source, float m00, float m01, float t0, float m10, float m11, float t1,
                                EROIC24* destination, int interpolationBits)
{
    CheckFinite({m00, m01, t0, m10, m11, t1}, "AffineTransform");
    Resample(source, destination, {m00, m01, t0, m10, m11, t1}, interpolationBits);
}

void ZarnImage::Shrink(const EROIBW8* source, EROIBW8* destination)
{
    ShrinkPixels(source, destination);
}

void ZarnImage::Shrink(const EROIC24* source, EROIC24* destination)
{
    ShrinkPixels(source, destination);
}

void ZarnImage::GetRotationScaleSteps(int width, int height, float angleRange, int& angleCount, float& angleStep,
                                      float scaleRange, int& scaleCount, float& scaleStep, bool exactFit)
{
    Check(width > 0, EError_Parameter1OutOfRange);
    Check(height > 0, EError_Parameter2OutOfRange);

    const float baseStep = 1 / MeanRadius(static_cast<float>(width), static_cast<float>(height));
    const int angles = SampleCount(Zarn::ToRadians(angleRange), baseStep, EError_Parameter3OutOfRange);
    const int scales = SampleCount(scaleRange, baseStep, EError_Parameter6OutOfRange);
    angleCount = angles;
    scaleCount = scales;
    angleStep = exactFit ? FittingStep(angleRange, angleCount) : Zarn::FromRadians(baseStep);
    scaleStep = exactFit ? FittingStep(scaleRange, scaleCount) : baseStep;
}

} // namespace Veltrane::Ambrix
