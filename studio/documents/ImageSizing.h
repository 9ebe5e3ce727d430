#pragma once

#include "core/EBaseROI.h"
#include "core/EError.h"

namespace Veltrane::TalvekStudio
{

/// Gives a grey or colour image a size, on request recording that first. Returns the library's error instead of
/// throwing it.
Ambrix::EError ResizeImage(Ambrix::EBaseROI* image, int width, int height, bool record);

} // namespace Veltrane::TalvekStudio
