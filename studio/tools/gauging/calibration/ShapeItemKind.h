#pragma once

#include "platform/WindowKind.h"
#include "shapes/ShapeEnums.h"

#include <optional>

namespace Veltrane::TalvekStudio
{

/// What an item of a calibration window's object tree stands for. The numbers are the tree's icons less one and the
/// kinds that the gauge and frame-shape windows report.
enum class ShapeItemKind
{
    PointGauge = 0,
    LineGauge = 1,
    CircleGauge = 2,
    RectangleGauge = 3,
    WedgeGauge = 4,
    FrameShape = 5,
    WorldShape = 6,
};

/// The kind of a shape's item; none for a shape that gets no item, such as Point Gauge II.
std::optional<ShapeItemKind> ItemKindOfShape(Ambrix::EShapeType type);

/// The kind of the tool window that a shape of this kind opens; none for the world shape.
std::optional<WindowKind> WindowKindOfItem(ShapeItemKind kind);

/// The library class that a kind creates: "ELineGauge".
const char* ClassNameOfItem(ShapeItemKind kind);

/// The caption of the dialog that names a new shape of the kind: "New ELineGauge".
const char* NamingCaptionOfItem(ShapeItemKind kind);

inline bool IsGaugeItem(ShapeItemKind kind)
{
    return kind <= ShapeItemKind::WedgeGauge;
}

} // namespace Veltrane::TalvekStudio
