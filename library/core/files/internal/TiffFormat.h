#pragma once

#include "core/files/internal/FileClaims.h"

#include <FreeImage.h>

#include <memory>

// TIFF: what a file claims, weighed before the decoder reads it, and the layouts that the decoder lacks, which libtiff
// reads here.

namespace Veltrane::Ambrix::CommonFormats
{

/// A TIFF that libtiff reads here, opened once, by its check.
class TiffReading;
struct TiffReadingEnd
{
    void operator()(TiffReading* tiff) const;
};
using TiffReadingPtr = std::unique_ptr<TiffReading, TiffReadingEnd>;

/// Throws as every format's check does for a TIFF file. Returns the file, open, where it lies in a layout that the
/// decoder behind the loader cannot read, or reads wrong: samples of 2 bits or of 10 to 14, samples in planes of their
/// own that lie in tiles or are JPEG-compressed, tiled JPEG grey, 16-bit grey with alpha or with white at 0, signed
/// bytes, signed 16-bit RGB, grey half floats, and LogL and LogLuv; null where the decoder reads it. The file reads
/// through `file`, which outlives it.
TiffReadingPtr CheckTiff(ByteSource& file, int wantedBits);

/// The picture of such a TIFF as the decoder makes those of its own layouts, or without the pixels a bitmap of its
/// size and type that holds only a header: indices into a palette of 8 bits for a single sample of 2 or 8 bits, 24 or
/// 32 bits of colour for 8-bit samples, 16-bit grey or colour for deeper ones, as levels out of their own range, and
/// floats for half floats and signed 16-bit colours; an alpha beside grey goes, and a signed byte counts from the least
/// of its range. LogL and LogLuv come as libtiff turns them into bytes. Throws EError_FileErrorWhileReading where
/// libtiff cannot decode a part, and EError_UnknownFileFormat, with a text that names it, for a layout that it does not
/// read here. The caller frees the bitmap.
FIBITMAP* ReadTiffHere(TiffReading& tiff, bool withPixels);

} // namespace Veltrane::Ambrix::CommonFormats
