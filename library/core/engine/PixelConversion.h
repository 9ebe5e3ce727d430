#pragma once

#include "core/EBaseROI.h"

#include <memory>

namespace Veltrane::Ambrix
{

/// An empty image. Throws EError_InvalidImageType for a number that names no pixel type.
std::unique_ptr<EBaseROI> MakeImageOfType(EImageType type);

/// Converts between any two pixel types, for ROIs of one size that do not overlap. Levels keep their share of the full
/// range, colours become their luma, and a bilevel pixel is white from half the range on. SubPixel64 holds no levels:
/// converting it to or from another type throws EError_InvalidImageType. Also throws as CheckedViews does.
void ConvertPixels(const EBaseROI& source, EBaseROI& destination);

} // namespace Veltrane::Ambrix
