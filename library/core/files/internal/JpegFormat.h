#pragma once

#include "core/files/internal/FileFields.h"

// JPEG: what a file claims, weighed before the decoder reads it, and the codings that no decoder here reads.

namespace Veltrane::Ambrix::CommonFormats
{

/// Throws as every format's check does for a JPEG file, and EError_UnknownFileFormat with a text that names a coding
/// that no decoder here reads: lossless, hierarchical, or of samples other than 8 bits.
void CheckJpeg(const Fields& fields, int wantedBits);

} // namespace Veltrane::Ambrix::CommonFormats
