#include "gauging/internal/BandProfile.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

/// Beyond it a float cannot tell one sample from the next.
constexpr double kMaxCount = 1 << 24;

/// A position in the top image.
struct Position
{
    double x = 0;
    double y = 0;
};

/// One of the two axes of an image.
struct Axis
{
    int size = 0;
    ptrdiff_t stride = 0;
};

int CheckedCount(double count)
{
    Check(count <= kMaxCount, EError_NotEnoughMemory);
    return static_cast<int>(count);
}

/// The samples that lie inside must follow each other without a gap.
template <class IsInside, class Sum>
void FillProfile(int length, const IsInside& isInside, const Sum& sum, PodArray<int32_t>& profile)
{
    int first = 0, last = length - 1;
    while (first <= last && !isInside(first))
        ++first;
    while (first <= last && !isInside(last))
        --last;
    if (first > last)
        return;

    profile.Resize(length);
    for (int sample = first; sample <= last; ++sample)
        profile[sample] = RoundToNearest(sum(sample));
    std::fill(profile.begin(), profile.begin() + first, profile[first]);
    std::fill(profile.begin() + last + 1, profile.end(), profile[last]);
}

/// The band runs from one whole coordinate to another, on a line of the other axis.
void SampleAlongAxis(const uint8_t* pixels, Axis along, Axis across, double from, double to, double line,
                     uint32_t thickness, PodArray<int32_t>& profile)
{
    // It stays symmetric where the image cuts it. The reach is negative if the line itself lies outside.
    const int reach = FloorToInt(std::min({(thickness + 1.0) / 2, line, across.size - 1 - line}));
    const auto positionOf = [&](int sample) { return to < from ? from - sample : from + sample; };
    const auto isInside = [&](int sample) { return positionOf(sample) >= 0 && positionOf(sample) < along.size; };
    const auto sum = [&](int sample) -> double {
        if (reach < 0)
            return 0;
        const uint8_t* center =
            pixels + TruncateToInt(positionOf(sample)) * along.stride + TruncateToInt(line) * across.stride;
        uint64_t total = 0;
        for (int offset = -reach; offset <= reach; ++offset)
            total += center[offset * across.stride];
        return std::floor(thickness % 2 == 0 ? double(total) * thickness / (thickness + 1.0) : double(total));
    };
    FillProfile(CheckedCount(std::abs(to - from) + 1), isInside, sum, profile);
}

double Interpolate(const PixelView& image, Position position)
{
    const int x = static_cast<int>(position.x), y = static_cast<int>(position.y);
    const auto inRow = [&](const uint8_t* left) { return left[0] + (left[1] - left[0]) * (position.x - x); };
    const double upper = inRow(&image.At(x, y)), lower = inRow(&image.At(x, y + 1));
    return upper + (lower - upper) * (position.y - y);
}

void SampleObliquely(const PixelView& image, Position start, Position end, uint32_t thickness,
                     PodArray<int32_t>& profile)
{
    constexpr double kLengthSlack = 1e-5;
    const double distance = std::hypot(end.x - start.x, end.y - start.y);
    const double unitX = (end.x - start.x) / distance, unitY = (end.y - start.y) / distance;
    const int numRows = CheckedCount(thickness);

    const auto positionOf = [&](int sample, int row) {
        const double aside = row - (numRows - 1) / 2.0;
        return Position{start.x + sample * unitX + aside * unitY, start.y + sample * unitY - aside * unitX};
    };
    const auto canInterpolate = [&](Position p) {
        return p.x >= 0 && p.x < image.width - 1 && p.y >= 0 && p.y < image.height - 1;
    };
    const auto isInside = [&](int sample) {
        return numRows > 0 && canInterpolate(positionOf(sample, 0)) && canInterpolate(positionOf(sample, numRows - 1));
    };
    const auto sum = [&](int sample) {
        double total = 0;
        for (int row = 0; row < numRows; ++row)
            total += Interpolate(image, positionOf(sample, row));
        return total;
    };
    FillProfile(CheckedCount(distance + 1 + kLengthSlack), isInside, sum, profile);
}

} // namespace

void SampleBand(const EROIBW8& roi, EPoint& start, EPoint& end, uint32_t thickness, PodArray<int32_t>& profile)
{
    constexpr float kAxisTolerance = 0.001f;
    const double originX = roi.GetTotalOrgX(), originY = roi.GetTotalOrgY();
    const PixelView image(*roi.GetTopParent());
    if (image.IsEmpty() || !start.IsFinite() || !end.IsFinite())
        return;

    const bool isRow = std::abs(start.Y - end.Y) < kAxisTolerance,
               isColumn = std::abs(start.X - end.X) < kAxisTolerance;
    if (isRow || isColumn)
        for (EPoint* point : {&start, &end})
            *point = {std::round(point->X), std::round(point->Y)};

    const Position from{originX + start.X, originY + start.Y}, to{originX + end.X, originY + end.Y};
    const Axis axisX{image.width, 1}, axisY{image.height, image.pitch};
    if (isRow)
        SampleAlongAxis(image.pixels, axisX, axisY, from.x, to.x, from.y, thickness, profile);
    else if (isColumn)
        SampleAlongAxis(image.pixels, axisY, axisX, from.y, to.y, from.x, thickness, profile);
    else
        SampleObliquely(image, from, to, thickness, profile);
}

} // namespace Veltrane::Ambrix
