#pragma once

#include "core/drawing/DeviceContext.h"

/// The palette that the tools' overlays choose their pens and brushes from. ToWxPen gives a pen for a control.
namespace Veltrane::AbxVeraZizovi::ResourceManager
{

/// The keys 0 to 11 are solid, 13 to 19 dotted and 20 to 25 dashed.
inline constexpr int kCyanPen = 0;
inline constexpr int kIndexedPenCount = 12;

inline constexpr int kRedHatchBrush = 0;
inline constexpr int kClearBrush = 1;

struct PaletteBrush
{
    Ambrix::Brush brush;
    bool hatched = false;
};

/// All three give null for what the palette does not hold.
const Ambrix::Pen* GetPen(int key);
const PaletteBrush* GetBrush(int key);

/// The solid pens, repeating.
const Ambrix::Pen* GetPenByIndex(int index);

} // namespace Veltrane::AbxVeraZizovi::ResourceManager
