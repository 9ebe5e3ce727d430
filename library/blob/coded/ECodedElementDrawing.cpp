#include "blob/coded/ECodedElement.h"
#include "core/drawing/DeviceRounding.h"
#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

DevicePoint DeviceAt(const ViewTransform& view, int x, int y, float offset)
{
    return ToDevice({view.X(static_cast<float>(x) + offset), view.Y(static_cast<float>(y) + offset)});
}

FeatureBox BoxOf(const ECodedElement& element, EDrawableFeature feature)
{
    switch (feature)
    {
    case EDrawableFeature_BoundingBox: return element.BoundingBox();
    case EDrawableFeature_FeretBox22: return element.FeretBox22();
    case EDrawableFeature_FeretBox45: return element.FeretBox45();
    case EDrawableFeature_FeretBox68: return element.FeretBox68();
    case EDrawableFeature_MinimumEnclosingRectangle: return element.MinimumEnclosingRectangle();
    case EDrawableFeature_FeretBox:
    case EDrawableFeature_WeightedGravityCenter: Throw(EError_FeatureNeedsSelection);
    default: Throw(EError_FeatureNotDrawable);
    }
}

} // namespace

bool ECodedElement::IsVisible(const DeviceRect& clip, const ViewTransform& view) const
{
    const auto [left, top, right, bottom] = Limits();
    const DevicePoint from = DeviceAt(view, left, top, -0.5f), to = DeviceAt(view, right, bottom, 0.5f);
    return from.x < to.x && from.y < to.y && std::max(clip.left, from.x) <= std::min(clip.Right() - 1, to.x) &&
           std::max(clip.top, from.y) <= std::min(clip.Bottom() - 1, to.y);
}

bool ECodedElement::DrawPixels(EDrawAdapter& adapter, const DeviceRect& clip, const ViewTransform& view) const
{
    if (!IsVisible(clip, view))
        return false;

    std::vector<DeviceSegment> segments;
    for (const ERun& run : Runs())
    {
        const DevicePoint from = DeviceAt(view, run.start, run.row, 0), beyond = DeviceAt(view, run.end, run.row, 1);
        const int lastX = beyond.x - 1;
        if (std::max(from.x, lastX) < clip.left || std::min(from.x, lastX) >= clip.Right())
            continue;
        for (int y = std::max({from.y, clip.top, 0}); y < std::min(beyond.y, clip.Bottom()); ++y)
            segments.push_back({from.x, y, lastX, y});
    }
    adapter.DrawSegments(segments);
    return true;
}

void ECodedElement::DrawFeature(EDrawAdapter& adapter, const DeviceRect& clip, EDrawableFeature feature,
                                const ViewTransform& view, bool diagonals) const
{
    if (!IsVisible(clip, view))
        return;

    switch (feature)
    {
    case EDrawableFeature_ConvexHull: {
        EPathVector path;
        HullPath(path);
        return path.Draw(&adapter, view.zoomX, view.zoomY, view.panX, view.panY);
    }
    case EDrawableFeature_Ellipse: {
        const auto [width, height, angle] = Ellipse();
        return adapter.DrawRotatedEllipse(GravityCenterX(), GravityCenterY(), angle, width, height, view, diagonals);
    }
    case EDrawableFeature_GravityCenter: return adapter.DrawCross(GravityCenterX(), GravityCenterY(), view);
    default: return DrawQuadrilateral(BoxOf(*this, feature).Corners(), adapter, view, diagonals);
    }
}

void ECodedElement::DrawFeretBoxAt(EDrawAdapter& adapter, const DeviceRect& clip, float angle,
                                   const ViewTransform& view, bool diagonals) const
{
    if (IsVisible(clip, view))
        DrawQuadrilateral(FeretBoxAt(angle).Corners(), adapter, view, diagonals);
}

void ECodedElement::DrawWeightedGravityCenter(EDrawAdapter& adapter, const DeviceRect& clip, const EROIBW8& image,
                                              const ViewTransform& view) const
{
    if (!IsVisible(clip, view))
        return;
    const EPoint center = WeightedGravityCenter(image);
    adapter.DrawCross(center.X, center.Y, view);
}

} // namespace Veltrane::Ambrix
