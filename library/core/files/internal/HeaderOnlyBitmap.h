#pragma once

#include <FreeImage.h>

// FreeImage makes a bitmap that holds only a header for its own codecs, and exports the call, but its public header
// does not declare it.
extern "C" FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeaderT(BOOL header_only, FREE_IMAGE_TYPE type, int width,
                                                            int height, int bpp, unsigned red_mask, unsigned green_mask,
                                                            unsigned blue_mask);

namespace Veltrane::Ambrix::CommonFormats
{

/// A bitmap of a picture's size and type, with its pixels or only their description; null where memory runs out.
inline FIBITMAP* AllocateBitmap(bool withPixels, FREE_IMAGE_TYPE type, int width, int height, int bitsPerPixel)
{
    return withPixels ? FreeImage_AllocateT(type, width, height, bitsPerPixel)
                      : FreeImage_AllocateHeaderT(TRUE, type, width, height, bitsPerPixel, 0, 0, 0);
}

} // namespace Veltrane::Ambrix::CommonFormats
