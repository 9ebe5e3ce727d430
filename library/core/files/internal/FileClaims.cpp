#include "core/files/internal/FileClaims.h"

#include "core/files/internal/BmpFormat.h"
#include "core/files/internal/FileFields.h"
#include "core/files/internal/Jpeg2000Format.h"
#include "core/files/internal/JpegFormat.h"
#include "core/files/internal/PngFormat.h"
#include "core/files/internal/TiffFormat.h"

namespace Veltrane::Ambrix::CommonFormats
{

void CheckClaim(ClaimedFormat format, ByteSource& file, int wantedBitsPerPixel)
{
    const Fields fields(file);
    switch (format)
    {
    case ClaimedFormat::Bmp: return CheckBmp(fields, wantedBitsPerPixel);
    case ClaimedFormat::Jpeg: return CheckJpeg(fields, wantedBitsPerPixel);
    case ClaimedFormat::Jpeg2000Stream: return CheckJpeg2000(fields, false, wantedBitsPerPixel);
    case ClaimedFormat::Jpeg2000Box: return CheckJpeg2000(fields, true, wantedBitsPerPixel);
    case ClaimedFormat::Png: return CheckPng(fields, wantedBitsPerPixel);
    case ClaimedFormat::Tiff: return CheckTiff(file, wantedBitsPerPixel);
    }
}

} // namespace Veltrane::Ambrix::CommonFormats
