#include "qrcode/EQRCode.h"

#include "core/Rounding.h"
#include "qrcode/internal/PlaneGeometry.h"
#include "qrcode/internal/decoder/SymbolFormat.h"
#include "shapes/ShapeDrawing.h"

namespace Veltrane::Ambrix
{

using namespace ZarnQRCode;

namespace
{

int ToDevice(float coordinate, float zoom, float pan, int roiOrg)
{
    const float toMiddleOfPixel = std::trunc((zoom - 1) * 0.5f);
    return TruncateToInt(zoom * (coordinate + pan + static_cast<float>(roiOrg)) + toMiddleOfPixel);
}

} // namespace

void EQRCode::Draw(DeviceContext& context, float zoomX, float zoomY, float panX, float panY) const
{
    const GdiObjectSelection selection(context, ShapePens::Magenta);
    DrawGrid(context, zoomX, zoomY, panX, panY);
}

void EQRCode::DrawGrid(DeviceContext& context, float zoomX, float zoomY, float panX, float panY) const
{
    const ViewTransform view(zoomX, zoomY, panX, panY);
    const auto toX = [&](const EPoint& point) { return ToDevice(point.X, view.zoomX, view.panX, GetRoiOrgX()); };
    const auto toY = [&](const EPoint& point) { return ToDevice(point.Y, view.zoomY, view.panY, GetRoiOrgY()); };
    std::vector<DeviceSegment> lines;
    const auto addLine = [&](const EPoint& from, const EPoint& to) {
        lines.push_back({toX(from), toY(from), toX(to), toY(to)});
    };

    const auto& [topRight, topLeft, bottomLeft, bottomRight] = m_geometry.GetCorners();
    const int count = ModuleCount(m_version);
    const float step = 1 / static_cast<float>(count);
    for (int i = 0; i <= count; ++i)
    {
        const float t = static_cast<float>(i) * step;
        addLine(InterpolatePoint(topLeft, topRight, t), InterpolatePoint(bottomLeft, bottomRight, t));
        addLine(InterpolatePoint(topLeft, bottomLeft, t), InterpolatePoint(topRight, bottomRight, t));
    }
    context.Lines(lines);
}

} // namespace Veltrane::Ambrix
