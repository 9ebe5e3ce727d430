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
    const char* namingCaption;
};

constexpr KindRow kKinds[] = {
    {ShapeItemKind::PointGauge, EShapeType_PointGauge, WindowKind::PointGauge, "EPointGauge", "New EPointGauge"},
    {ShapeItemKind::LineGauge, EShapeType_LineGauge, WindowKind::LineGauge, "ELineGauge", "New ELineGauge"},
    {ShapeItemKind::CircleGauge, EShapeType_CircleGauge, WindowKind::CircleGauge, "ECircleGauge", "New ECircleGauge"},
    {ShapeItemKind::RectangleGauge, EShapeType_RectangleGauge, WindowKind::RectangleGauge, "ERectangleGauge",
     "New ERectangleGauge"},
    {ShapeItemKind::WedgeGauge, EShapeType_WedgeGauge, WindowKind::WedgeGauge, "EWedgeGauge", "New EWedgeGauge"},
    {ShapeItemKind::FrameShape, EShapeType_FrameShape, WindowKind::FrameShape, "EFrameShape", "New EFrameShape"},
    {ShapeItemKind::WorldShape, EShapeType_WorldShape, std::nullopt, "EWorldShape", "New EWorldShape"},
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

const char* NamingCaptionOfItem(ShapeItemKind kind)
{
    return RowOf(kind).namingCaption;
}

} // namespace Veltrane::TalvekStudio
