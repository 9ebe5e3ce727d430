#pragma once

#include "core/files/internal/FileFields.h"

#include <FreeImage.h>

#include <array>
#include <optional>
#include <string>

// BMP: what a file claims, weighed before the decoder reads it; the headers and the masks that the decoder reads
// wrong or not at all.

namespace Veltrane::Ambrix::CommonFormats
{

/// Throws as every format's check does for a BMP file.
void CheckBmp(const Fields& fields, int wantedBits);

/// Where the runs of an RLE BMP end its last row with an end of line, as some encoders write every such file, before
/// the end of the picture or in its place: the place of the two bytes, or none. The decoder reads no line beyond the
/// last one, and fails there; the end of the picture belongs in their place.
std::optional<uint64_t> BmpLastLineEnd(ByteSource& file);

/// The bytes of a file's head that BMP's fields that tell its variants apart lie in.
inline constexpr uint64_t kBmpFieldsEnd = 34;

/// A head that the decoder is to read in place of a count of the file's first bytes.
struct BmpHead
{
    std::string bytes;
    uint64_t replaced = 0;
};

/// The header of 40 bytes, with the masks and the palette behind it, that the decoder reads in place of another: of
/// versions 4 and 5, of Windows' 52 and 56 bytes, of OS/2 2.x whole or shortened to 16 bytes or more. None where the
/// decoder reads the header as it is. `head` holds the file's first bytes. Throws EError_UnknownFileFormat, with a
/// text that names it, for an OS/2 file coded in Huffman 1D or RLE24.
std::optional<BmpHead> NormalBmpHead(ByteSource& file, const std::string& head);

/// The masks of a 16- or 32-bit BMP's red, green and blue, where they differ from the decoder's own layouts.
std::optional<std::array<uint32_t, 3>> BmpOwnMasks(ByteSource& file);

/// Takes red, green and blue from each pixel's word of a 32-bit bitmap by the file's masks; the fourth byte stays as
/// the decoder read it unless a mask covers it.
void ApplyMasks(FIBITMAP* bitmap, const std::array<uint32_t, 3>& masks);

/// A 16-bit bitmap, whose words the decoder keeps as the file holds them, as 24-bit colours by the file's masks. Null
/// where there is no memory for it; the caller frees it.
FIBITMAP* ExpandMaskedWords(FIBITMAP* words, const std::array<uint32_t, 3>& masks);

} // namespace Veltrane::Ambrix::CommonFormats
