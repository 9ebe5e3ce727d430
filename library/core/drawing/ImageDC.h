#pragma once

#include "core/EImage.h"
#include "core/drawing/DeviceContext.h"

#include <memory>

namespace Veltrane::Ambrix::Zarn
{

/// A device context that draws into a copy of a ROI's pixels, exactly and without anti-aliasing. Its origin is the
/// ROI's. In a grey ROI a colour becomes its luma. Throws EError_NullPointer, EError_NoImageMemory or
/// EError_RoiOutsideImage.
std::unique_ptr<DeviceContext> CreateImageDC(const EROIBW8* roi);
std::unique_ptr<DeviceContext> CreateImageDC(const EROIC24* roi);

/// Copies the drawing into the ROI and ends the context. A null context, or one that CreateImageDC did not make,
/// throws EError_Parameter2OutOfRange, a null ROI EError_NullPointer, and one of another size EError_ImageSizeMismatch.
void ReleaseImageDC(EROIBW8* roi, std::unique_ptr<DeviceContext> context);
void ReleaseImageDC(EROIC24* roi, std::unique_ptr<DeviceContext> context);

} // namespace Veltrane::Ambrix::Zarn
