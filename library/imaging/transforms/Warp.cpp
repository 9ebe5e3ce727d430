#include "imaging/transforms/Warp.h"

#include "core/Rounding.h"
#include "core/Zarn.h"
#include "imaging/transforms/internal/ResamplingTarget.h"
#include "imaging/transforms/internal/Samplers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

/// One coordinate of a table column, in its first and its last row.
struct Spoke
{
    float first, last;
};

void FillTable(const PixelView& table, const std::vector<Spoke>& spokes)
{
    const float step = table.height > 1 ? 1 / static_cast<float>(table.height - 1) : 0;
    float firstWeight = 1, lastWeight = 0;
    for (int y = 0; y < table.RowCount(); ++y, firstWeight -= step, lastWeight += step)
        std::transform(spokes.begin(), spokes.end(), table.Row<int16_t>(y), [=](Spoke spoke) {
            const int coordinate = TruncateToInt(firstWeight * spoke.first + lastWeight * spoke.last);
            return static_cast<int16_t>(std::clamp(coordinate, INT16_MIN, INT16_MAX));
        });
}

float AngleOfColumn(int column, int width, float start, float end)
{
    const auto index = static_cast<float>(column), last = static_cast<float>(width - 1);
    return width == 1 ? start : (start * (last - index) + end * index) / last;
}

void WarpPixels(const EBaseROI* source, const EBaseROI* destination, const EBaseROI* tableX, const EBaseROI* tableY,
                int offsetX, int offsetY)
{
    const ResamplingTarget target(source, destination);
    const PixelView xs = CheckedView(tableX), ys = CheckedView(tableY);
    destination->CheckSameSize(tableX);
    destination->CheckSameSize(tableY);
    IPPEngine::ResampleByTables(target.Source(), target.Destination(), xs, ys, offsetX, offsetY);
}

} // namespace

void ZarnImage::SetCircleWarp(float centerX, float centerY, int height, float lastRowRadius, float firstRowRadius,
                              int width, float startAngle, float endAngle, EImageBW16* tableX, EImageBW16* tableY)
{
    // A coordinate that is not finite would fill the tables with the lowest position, which no image has.
    Check(std::isfinite(centerX), EError_Parameter1OutOfRange);
    Check(std::isfinite(centerY), EError_Parameter2OutOfRange);
    Check(height >= 0, EError_Parameter3OutOfRange);
    Check(std::isfinite(lastRowRadius), EError_Parameter4OutOfRange);
    Check(std::isfinite(firstRowRadius), EError_Parameter5OutOfRange);
    Check(width >= 0, EError_Parameter6OutOfRange);
    Check(std::isfinite(startAngle), EError_Parameter7OutOfRange);
    Check(std::isfinite(endAngle), EError_Parameter8OutOfRange);
    Check(tableX && tableY, EError_NullPointer);
    tableX->SetSize(width, height);
    tableY->SetSize(width, height);

    const float start = Zarn::ToRadians(startAngle), end = Zarn::ToRadians(endAngle);
    std::vector<Spoke> xs, ys;
    for (int column = 0; column < width; ++column)
    {
        const double angle = AngleOfColumn(column, width, start, end);
        const auto cosine = static_cast<float>(std::cos(angle)), sine = static_cast<float>(std::sin(angle));
        xs.push_back({centerX + cosine * firstRowRadius, centerX + cosine * lastRowRadius});
        ys.push_back({centerY + sine * firstRowRadius, centerY + sine * lastRowRadius});
    }
    FillTable(PixelView(*tableX), xs);
    FillTable(PixelView(*tableY), ys);
}

void ZarnImage::Warp(const EROIBW8* source, EROIBW8* destination, const EROIBW16* tableX, const EROIBW16* tableY,
                     int offsetX, int offsetY)
{
    WarpPixels(source, destination, tableX, tableY, offsetX, offsetY);
}

void ZarnImage::Warp(const EROIC24* source, EROIC24* destination, const EROIBW16* tableX, const EROIBW16* tableY,
                     int offsetX, int offsetY)
{
    WarpPixels(source, destination, tableX, tableY, offsetX, offsetY);
}

} // namespace Veltrane::Ambrix
