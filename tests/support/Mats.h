#pragma once

#include "support/Images.h"

#include <opencv2/imgproc.hpp>

// Between the library's 8-bit images and those of OpenCV, the independent reference. Link External::OpenCV.

namespace Veltrane::Testing
{

/// The same pixels, as a matrix that knows nothing of the image around the ROI.
inline cv::Mat AsMat(const Ambrix::EBaseROI& roi)
{
    return {roi.GetHeight(), roi.GetWidth(), CV_8UC(roi.GetPlanesPerPixel()), roi.GetPixelPtr(0, 0),
            static_cast<size_t>(roi.GetRowPitch())};
}

/// A copy, rounded and limited to 0..255.
template <class Pixel = Ambrix::EBW8>
Ambrix::EImage<Pixel> ImageOf(const cv::Mat& mat)
{
    Ambrix::EImage<Pixel> image(mat.cols, mat.rows);
    cv::Mat pixels = AsMat(image);
    mat.convertTo(pixels, CV_8U);
    return image;
}

} // namespace Veltrane::Testing
