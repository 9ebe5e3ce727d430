#pragma once

#include "core/EBaseROI.h"
#include "core/EError.h"

namespace Veltrane::TalvekStudio
{

/// Gives a grey or colour image a size, on request recording that first. Returns the library's error instead of
/// throwing it.
Ambrix::EError ResizeImage(Ambrix::EBaseROI* image, int width, int height, bool record);

/// Brings the picture in a BW8 or C24 image to a size and records the steps. It is averaged when both sides get
/// smaller, else interpolated. Throws EException, and has then neither changed nor recorded anything.
void ResampleImage(Ambrix::EBaseROI& image, int width, int height);

} // namespace Veltrane::TalvekStudio
