#include "tools/gauging/calibration/ShapeItemKind.h"

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Ambrix;

struct KindRow
{
    ShapeItemKind kind;
    EShapeType type;
    std::optional<WindowKind> window;
    const char* className;
};

constexpr KindRow kKinds[] = {
    {ShapeItemKind::PointGauge, EShapeType_PointGauge, WindowKind::PointGauge, "EPointGauge"},
    {ShapeItemKind::LineGauge, EShapeType_LineGauge, WindowKind::LineGauge, "ELineGauge"},
    {ShapeItemKind::CircleGauge, EShapeType_CircleGauge, WindowKind::CircleGauge, "ECircleGauge"},
    {ShapeItemKind::RectangleGauge, EShapeType_RectangleGauge, WindowKind::RectangleGauge, "ERectangleGauge"},
    {ShapeItemKind::WedgeGauge, EShapeType_WedgeGauge, WindowKind::WedgeGauge, "EWedgeGauge"},
    {ShapeItemKind::FrameShape, EShapeType_FrameShape, WindowKind::FrameShape, "EFrameShape"},
    {ShapeItemKind::WorldShape, EShapeType_WorldShape, std::nullopt, "EWorldShape"},
};

const KindRow& RowOf(ShapeItemKind kind)
{
    return kKinds[static_cast<int>(kind)];
}

} // namespace

std::optional<ShapeItemKind> ItemKindOfShape(EShapeType type)
{
    for (const KindRow& row : kKinds)
        if (row.type == type)
            return row.kind;
    return std::nullopt;
}

std::optional<WindowKind> WindowKindOfItem(ShapeItemKind kind)
{
    return RowOf(kind).window;
}

const char* ClassNameOfItem(ShapeItemKind kind)
{
    return RowOf(kind).className;
}

} // namespace Veltrane::TalvekStudio
