#include "Scale.h"

namespace Veltrane::Scale
{
namespace
{

std::vector<Case>& Registry()
{
    static std::vector<Case> cases;
    return cases;
}

} // namespace

Cases::Cases(std::initializer_list<Case> cases)
{
    Registry().insert(Registry().end(), cases);
}

const std::vector<Case>& AllCases()
{
    return Registry();
}

cv::Mat AsMat(const Ambrix::EBaseROI& roi)
{
    const int planes = roi.GetPlanesPerPixel(), bits = roi.GetBitsPerPixel() / planes;
    const int depth = bits == 8 ? CV_8U : bits == 16 ? CV_16U : CV_32S;
    return {roi.GetHeight(), roi.GetWidth(), CV_MAKETYPE(depth, planes), roi.GetPixelPtr(0, 0),
            static_cast<size_t>(roi.GetRowPitch())};
}

std::vector<unsigned char> PackedPixels(const Ambrix::EROIBW8& image)
{
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y)
        pixels.insert(pixels.end(), image.PixelAt(0, y), image.PixelAt(0, y) + image.GetWidth());
    return pixels;
}

} // namespace Veltrane::Scale
