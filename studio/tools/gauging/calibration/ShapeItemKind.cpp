#include "tools/gauging/calibration/ShapeItemKind.h"

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Ambrix;

struct KindRow
{
    ShapeKind kind;
    EShapeType type;
    std::optional<WindowKind> window;
    const char* className;
};

constexpr KindRow kKinds[] = {
    {ShapeKind::Point, EShapeType_PointGauge, WindowKind::PointGauge, "EPointGauge"},
    {ShapeKind::Line, EShapeType_LineGauge, WindowKind::LineGauge, "ELineGauge"},
    {ShapeKind::Circle, EShapeType_CircleGauge, WindowKind::CircleGauge, "ECircleGauge"},
    {ShapeKind::Rectangle, EShapeType_RectangleGauge, WindowKind::RectangleGauge, "ERectangleGauge"},
    {ShapeKind::Wedge, EShapeType_WedgeGauge, WindowKind::WedgeGauge, "EWedgeGauge"},
    {ShapeKind::Frame, EShapeType_FrameShape, WindowKind::FrameShape, "EFrameShape"},
    {ShapeKind::World, EShapeType_WorldShape, std::nullopt, "EWorldShape"},
};

const KindRow& RowOf(ShapeKind kind)
{
    return kKinds[static_cast<int>(kind)];
}

} // namespace

std::optional<ShapeKind> ItemKindOfShape(EShapeType type)
{
    for (const KindRow& row : kKinds)
        if (row.type == type)
            return row.kind;
    return std::nullopt;
}

std::optional<WindowKind> WindowKindOfItem(ShapeKind kind)
{
    return RowOf(kind).window;
}

const char* ClassNameOfItem(ShapeKind kind)
{
    return RowOf(kind).className;
}

} // namespace Veltrane::TalvekStudio
