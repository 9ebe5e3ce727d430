#pragma once

#include "core/files/internal/FileClaims.h"

#include <FreeImage.h>

// TIFF: what a file claims, weighed before the decoder reads it, and the layouts that the decoder lacks, which libtiff
// reads here.

namespace Veltrane::Ambrix::CommonFormats
{

/// Throws as CheckClaim does for a TIFF file.
void CheckTiff(ByteSource& file, int wantedBits);

/// Whether a TIFF lies in a layout that the decoder behind the loader cannot read: samples of 2 bits, or samples in
/// planes of their own that lie in tiles or are JPEG-compressed. The decoder refused the first and called the others
/// damaged.
bool IsTiffReadHere(ByteSource& file);

/// The picture of such a TIFF as the decoder makes those of its own layouts, or without the pixels a bitmap of one
/// pixel of the same type and palette: indices into a
/// palette of 8 bits for a single sample of 2 or 8 bits, 24 or 32 bits of colour for 8-bit samples, and 16-bit grey
/// or colour for 16-bit ones; an alpha beside grey goes. Throws EError_FileErrorWhileReading where libtiff cannot
/// decode a part, and EError_UnknownFileFormat, with a text that names it, for a layout that it does not read here.
/// The caller frees the bitmap.
FIBITMAP* ReadTiffHere(ByteSource& file, bool withPixels);

} // namespace Veltrane::Ambrix::CommonFormats
