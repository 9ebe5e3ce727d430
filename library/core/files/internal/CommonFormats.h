#pragma once

#include "core/EBaseROI.h"
#include "core/ESerializer.h"

#include <memory>
#include <string>

// BMP, JPEG, JPEG 2000, PNG and TIFF. The caller holds the image-file lock.

namespace Veltrane::Ambrix::CommonFormats
{

/// The format that a file name's extension stands for, in any case. Throws EError_UnknownFileFormat.
EImageFileType FormatOfExtension(const std::string& path);

/// The picture in a file open at its start, in the pixel type wanted, or for some files (a grey palette) grey levels
/// that the caller converts. The codec reads the file itself, so that no copy of its bytes is held. Throws
/// EError_UnknownFileFormat; EError_FileErrorWhileReading for a damaged file or one that lacks data that its header
/// claims; EError_ImageTooLarge, before anything is decoded, for a picture beyond what an image can hold.
std::unique_ptr<EBaseROI> Decode(EFileSerializer& file, EImageType wanted);

/// Whether Decode would give a grey image, told from the header alone where the codec can read it apart; the pixels
/// are then not read, nor checked. Throws as Decode does.
bool IsGrey(EFileSerializer& file);

/// Replaces the file at a path. The quality is that of JPEG or the ratio of JPEG 2000. JPEG 2000 is written as a bare
/// code stream where the path ends in .j2k or .j2c, in any case, and in the boxes of a JP2 file otherwise.
/// Throws EError_InvalidImageType if the format cannot hold the pixel type, before any file is touched.
void Encode(const EBaseROI& image, EImageFileType format, int quality, const std::string& path);

} // namespace Veltrane::Ambrix::CommonFormats
