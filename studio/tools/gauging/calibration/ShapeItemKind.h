#pragma once

#include "geometry/shapes/ShapeEnums.h"
#include "platform/WindowKind.h"
#include "tools/gauging/PkvEGaugeAbstract.h"

#include <optional>

namespace Veltrane::TalvekStudio
{

/// The kind of a shape's item; none for a shape that gets no item, such as Point Gauge II.
std::optional<ShapeKind> ItemKindOfShape(Ambrix::EShapeType type);

/// The kind of the tool window that a shape of this kind opens; none for the world shape.
std::optional<WindowKind> WindowKindOfItem(ShapeKind kind);

/// The library class that a kind creates: "ELineGauge".
const char* ClassNameOfItem(ShapeKind kind);

inline bool IsGaugeItem(ShapeKind kind)
{
    return kind <= ShapeKind::Wedge;
}

} // namespace Veltrane::TalvekStudio
