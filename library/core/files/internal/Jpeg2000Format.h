#pragma once

#include "core/files/internal/FileFields.h"

#include <FreeImage.h>

#include <string>
#include <vector>

// JPEG 2000: its code stream, bare or in the boxes of a JP2 file, read by OpenJPEG. The decoder behind the loader took
// a sample of any precision as an 8-bit level at 8 bits or fewer and as a 16-bit one above, and put the first
// component into every channel where the others were sampled more coarsely.

namespace Veltrane::Ambrix::CommonFormats
{

/// Throws as every format's check does for a JPEG 2000 file, a bare code stream or one in the boxes of a JP2 file.
void CheckJpeg2000(const Fields& fields, bool boxed, int wantedBits);

/// The picture of a JPEG 2000 file as the decoder makes those of other formats, or without the pixels a bitmap of its
/// size and type that holds only a header: grey levels of 8 bits, or colours of 24 bits, where no component has more
/// than 8 bits a sample, else 16-bit grey or colour; an alpha beside colours makes 32 or 64 bits, and one beside grey
/// goes. The components are those that the decoder gives, after a JP2 palette has made its channels of the indices.
/// A sample of p bits is a level out of 2^p - 1, scaled to the bitmap's depth as PNG's depths are, and a signed one
/// counts from the least of its range. Components sampled more coarsely than the picture are repeated over the pixels
/// that they cover, as OpenJPEG's own tool does, and three components in sYCC, or in a bare code stream of which the
/// first is full size and the second subsampled, are taken as full-range YCbCr and turned into RGB. Throws
/// EError_FileErrorWhileReading where the code stream cannot be decoded or OpenJPEG tells that it ends early,
/// EError_NotEnoughMemory where memory runs out, and EError_UnknownFileFormat with a text for a layout that it does
/// not give as grey or colours. What OpenJPEG says goes into `reports`. The caller frees the bitmap.
FIBITMAP* ReadJpeg2000(ByteSource& file, bool boxed, bool withPixels, std::vector<std::string>& reports);

} // namespace Veltrane::Ambrix::CommonFormats
