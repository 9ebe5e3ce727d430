#include "shell/kit/PixelReads.h"

#include "framework/VeraZizoviException.h"
#include "imaging/statistics/AutoThreshold.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::VeraZizoviException;

namespace
{

template <class Pixel>
Pixel ReadPixel(const EROI<Pixel>& image, int x, int y)
{
    if (image.IsVoid())
        throw VeraZizoviException("Unable to access image data!");
    const int64_t topX = int64_t{x} + image.GetTotalOrgX(), topY = int64_t{y} + image.GetTotalOrgY();
    if (topX < 0 || topY < 0 || topX >= image.GetTopParentWidth() || topY >= image.GetTopParentHeight())
        throw VeraZizoviException("Source image too small!");
    return image.GetPixel(x, y);
}

} // namespace

uint8_t ReadPixelBW8(const EROIBW8* image, int x, int y)
{
    return ReadPixel(*image, x, y).Value;
}

EC24 ReadPixelC24(const EROIC24* image, int x, int y)
{
    return ReadPixel(*image, x, y);
}

int GetAutoThreshold(const EROIBW8* image, int mode)
{
    if (!image)
        return 0;
    const bool known = mode == EThresholdMode_MaxEntropy || mode == EThresholdMode_MinResidue;
    return ZarnImage::AutoThreshold(image, known ? mode : EThresholdMode_Isodata, 0).Value;
}

} // namespace Veltrane::TalvekStudio
