#pragma once

#include "core/EBaseROI.h"

// The images inside a model file, read without trusting it: what cannot be right throws EError_BadFileFormat.

namespace Veltrane::Ambrix
{

/// As SerializeImagePixels. Refuses an image that is larger than the rest of the file.
void SerializeImageRecord(ESerializer& serializer, EBaseROI& image, int rowAlignment = EBaseROI::kStoredRowLength);

/// As SerializePlacement, for an attached ROI. Refuses a placement that leaves the image.
void SerializePlacementRecord(ESerializer& serializer, EBaseROI& roi);

} // namespace Veltrane::Ambrix
