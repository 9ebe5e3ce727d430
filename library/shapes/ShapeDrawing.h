#pragma once

#include "core/drawing/DeviceContext.h"
#include "shapes/ShapeEnums.h"

#include <string>

// The pens, handles and labels that all shapes share.

namespace Veltrane::Ambrix
{

class EDrawAdapter;

/// The pens of the drawing modes: see EShape::GetModePen.
namespace ShapePens
{

inline constexpr Pen Red{{255, 0, 0}};
inline constexpr Pen Green{{0, 255, 0}};
inline constexpr Pen Blue{{0, 0, 255}};
inline constexpr Pen Cyan{{0, 255, 255}};
inline constexpr Pen Magenta{{255, 0, 255}};
inline constexpr Pen Yellow{{255, 255, 0}};

} // namespace ShapePens

/// A place on the display where a shape can be grabbed.
struct ShapeHandle
{
    enum class Mark
    {
        Square, ///< It moves the shape.
        Disc,   ///< It turns or resizes the shape.
        None
    };

    /// The display pixels from a handle to the edge of its mark, and to the farthest cursor that grabs it.
    static constexpr int kReach = 4;

    EDragHandle kind = EDragHandle_None;
    DevicePoint position;
    Mark mark = Mark::Disc;

    /// The cursor lies within kReach display pixels of the handle on both axes.
    bool IsUnder(DevicePoint cursor) const;

    /// White, and outlined with the current pen.
    void Draw(EDrawAdapter& adapter) const;
};

/// Formats as printf does, and cuts the text to at most 79 bytes, between two characters.
std::string FormatLabel(const char* format, ...);

} // namespace Veltrane::Ambrix
