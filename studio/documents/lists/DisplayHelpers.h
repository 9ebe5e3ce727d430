#pragma once

#include "core/Pixels.h"
#include "core/drawing/ERGBColor.h"

namespace Veltrane::AbxVeraZizovi
{

/// From image to view pixels, rounded up unless `roundDown` is set.
int ScaleToView(int value, float zoom, bool roundDown = false);
/// From view to image pixels, rounded up.
int ScaleToImage(int value, float zoom);

/// a + b in each component, at most 255.
Ambrix::EC24 AddSaturated(Ambrix::EC24 a, Ambrix::EC24 b);
/// a - b in each component, at least 0.
Ambrix::EC24 SubtractSaturated(Ambrix::EC24 a, Ambrix::EC24 b);

/// One of 512 colours, shuffled so that neighbours differ and the same in every run. Red unless `indexed` is set.
Ambrix::ERGBColor GetPaletteColour(unsigned index, bool indexed = true);

} // namespace Veltrane::AbxVeraZizovi
