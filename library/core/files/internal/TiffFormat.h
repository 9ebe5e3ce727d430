#pragma once

#include "core/EBaseROI.h"
#include "core/files/internal/ByteSource.h"

#include <memory>
#include <optional>

// TIFF: what a file claims, weighed before anything is decoded, and the layouts that libtiff reads here straight into
// the image, a strip or a tile at a time.

namespace Veltrane::Ambrix::CommonFormats
{

/// A TIFF that libtiff reads here, opened once, by its check.
class TiffReading;
struct TiffReadingEnd
{
    void operator()(TiffReading* tiff) const;
};
using TiffReadingPtr = std::unique_ptr<TiffReading, TiffReadingEnd>;

/// Throws as every format's check does for a TIFF file. Returns the file, open, where libtiff reads it here: grey,
/// palettes and RGB of integer samples of up to 16 bits, in strips or tiles, in one plane or in planes of their own,
/// with any compression that libtiff decodes, JPEG's YCbCr among them; 32-bit grey; signed bytes and signed 16-bit
/// RGB; floating grey and RGB; and LogL and LogLuv. Null where the decoder behind the loader reads it: CMYK, YCbCr of
/// other compressions, the other kinds of colour, and old-style JPEG. The file reads through `file`, which outlives
/// it.
TiffReadingPtr CheckTiff(ByteSource& file, int wantedBits);

/// The picture of such a TIFF, decoded a strip or a tile at a time straight into an image of the pixel type wanted, or
/// of the layout's own where none is: 8-bit grey for samples of up to 8 bits and for a palette of grey levels, 16-bit
/// grey for deeper ones (levels out of their own range made levels out of 65535, white at 0 turned over), 32-bit grey
/// as it is, 24-bit colour for RGB of up to 8 bits and for other palettes, with alpha where the file has one, and
/// 48-bit colour for deeper RGB. An alpha beside grey or 16-bit colour goes, a signed byte counts from the least of its
/// range, floats and signed 16-bit colours are stretched from their least to their greatest value. LogL and LogLuv come
/// as libtiff turns them into bytes. Throws EError_FileErrorWhileReading where libtiff cannot decode a part, and
/// EError_UnknownFileFormat, with a text that names it, for a layout that it does not read.
std::unique_ptr<EBaseROI> ReadTiffImage(TiffReading& tiff, std::optional<EImageType> wanted);

/// Whether ReadTiffImage gives a grey image where no type is wanted, told from the header. Throws as it does for a
/// layout that it does not read.
bool IsGreyTiff(TiffReading& tiff);

} // namespace Veltrane::Ambrix::CommonFormats
