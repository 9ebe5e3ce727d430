#include "finding/EFoundPattern.h"

#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "finding/internal/Placement.h"

namespace Veltrane::Ambrix
{
namespace
{

/// The top and left sides are pulled out by a pixel, so that they do not cover the pattern.
void DrawCorners(EDrawAdapter& adapter, const PodArray<EPoint>& corners, const EPoint& offset,
                 const ViewTransform& view)
{
    Check(corners.size() >= 4, EError_Parameter1OutOfRange);
    const auto display = [&](int corner, float pullX, float pullY) {
        const EPoint point = corners[corner] + offset;
        return DevicePoint{TruncateToInt(view.X(point.X) - pullX), TruncateToInt(view.Y(point.Y) - pullY)};
    };

    const EPoint first = corners[0] + offset;
    DevicePoint from{TruncateToInt(std::trunc(view.X(first.X)) - 1), TruncateToInt(std::trunc(view.Y(first.Y)) - 1)};
    for (const DevicePoint to : {display(3, 1, 0), display(2, 0, 0), display(1, 0, 1), display(0, 1, 1)})
    {
        adapter.DrawLine(from.x, from.y, to.x, to.y);
        from = to;
    }
}

} // namespace

void EFoundPattern::Draw(EDrawAdapter* adapter, float zoomX, float zoomY, float panX, float panY) const
{
    using ZarnFind_Internals::Placement;

    CheckNotNull(adapter);
    const ViewTransform view(zoomX, zoomY, panX, panY);
    const EPoint offset(RoiOffsetX, RoiOffsetY), center = Center + offset;
    if (DrawBox)
        DrawCorners(*adapter, Corners, offset, view);
    if (DrawCenter)
        adapter->DrawCross(center.X, center.Y, view);
    if (DrawFeaturePoints)
    {
        const bool isAroundCenter = PatternType == PatternType_ContrastingRegions;
        const Placement placement =
            isAroundCenter ? Placement(center, Zarn::ToRadians(Angle), Scale) : Placement(offset);
        placement.DrawPixels(*adapter, FeaturePoints, view);
    }
}

} // namespace Veltrane::Ambrix
