#include "imaging/morphology/Morphology.h"

#include "core/engine/Checks.h"
#include "imaging/morphology/internal/MorphologyBorder.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

using PixelHandling::MorphologyBorder;
using PixelHandling::MorphologyOperation;
using enum MorphologyOperation;

/// Returns the destination, or null if there is nothing to do.
const EBaseROI* CheckOperands(MorphologyOperation operation, const EBaseROI* source, const EBaseROI* destination)
{
    if (operation == WhiteTopHat || operation == BlackTopHat)
        Check(source && destination && source != destination, EError_InvalidImage);
    if (!destination)
        destination = source;
    Check(CheckNotNull(source).HasSameSize(destination), EError_ImageProcessingFailed);
    if (source->IsEmpty())
        return nullptr;
    CheckedViews(source, destination);
    return destination;
}

/// A box that reaches across the image from every pixel gives what any larger one gives.
void RunBox(MorphologyOperation operation, const EBaseROI* source, const EBaseROI* destination, int halfWidth,
            int halfHeight)
{
    destination = CheckOperands(operation, source, destination);
    if (halfHeight == -1)
        halfHeight = halfWidth;
    Check(halfWidth >= 0 && halfHeight >= 0, EError_ParametersOutOfRange);
    if (!destination)
        return;

    const auto box = Math::MakeBoxKernel(std::min(halfWidth, source->GetTopParentWidth()),
                                         std::min(halfHeight, source->GetTopParentHeight()));
    MorphologyBorder(operation, box).Apply(*destination, *source);
}

void RunDisk(MorphologyOperation operation, const EBaseROI* source, const EBaseROI* destination, int radius)
{
    destination = CheckOperands(operation, source, destination);
    Check(radius >= 0, EError_ParametersOutOfRange);
    if (!destination)
        return;

    const int64_t width = source->GetTopParentWidth(), height = source->GetTopParentHeight();
    const bool coversImage = radius >= std::max(width, height) && int64_t{radius} * 3 / 2 >= width + height;
    if (coversImage)
        RunBox(operation, source, destination, radius, radius);
    else
        MorphologyBorder(operation, Math::MakeDiskKernel(radius)).Apply(*destination, *source);
}

} // namespace

void ZarnImage::ErodeBox(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    RunBox(Erosion, source, destination, halfWidth, halfHeight);
}

void ZarnImage::ErodeBox(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    RunBox(Erosion, source, destination, halfWidth, halfHeight);
}

void ZarnImage::ErodeDisk(const EROIBW8* source, EROIBW8* destination, int radius)
{
    RunDisk(Erosion, source, destination, radius);
}

void ZarnImage::ErodeDisk(const EROIC24* source, EROIC24* destination, int radius)
{
    RunDisk(Erosion, source, destination, radius);
}

void ZarnImage::DilateBox(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    RunBox(Dilation, source, destination, halfWidth, halfHeight);
}

void ZarnImage::DilateBox(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    RunBox(Dilation, source, destination, halfWidth, halfHeight);
}

void ZarnImage::DilateDisk(const EROIBW8* source, EROIBW8* destination, int radius)
{
    RunDisk(Dilation, source, destination, radius);
}

void ZarnImage::DilateDisk(const EROIC24* source, EROIC24* destination, int radius)
{
    RunDisk(Dilation, source, destination, radius);
}

void ZarnImage::OpenBox(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    RunBox(Opening, source, destination, halfWidth, halfHeight);
}

void ZarnImage::OpenBox(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    RunBox(Opening, source, destination, halfWidth, halfHeight);
}

void ZarnImage::OpenDisk(const EROIBW8* source, EROIBW8* destination, int radius)
{
    RunDisk(Opening, source, destination, radius);
}

void ZarnImage::OpenDisk(const EROIC24* source, EROIC24* destination, int radius)
{
    RunDisk(Opening, source, destination, radius);
}

void ZarnImage::CloseBox(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    RunBox(Closing, source, destination, halfWidth, halfHeight);
}

void ZarnImage::CloseBox(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    RunBox(Closing, source, destination, halfWidth, halfHeight);
}

void ZarnImage::CloseDisk(const EROIBW8* source, EROIBW8* destination, int radius)
{
    RunDisk(Closing, source, destination, radius);
}

void ZarnImage::CloseDisk(const EROIC24* source, EROIC24* destination, int radius)
{
    RunDisk(Closing, source, destination, radius);
}

void ZarnImage::WhiteTopHatBox(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    RunBox(WhiteTopHat, source, destination, halfWidth, halfHeight);
}

void ZarnImage::WhiteTopHatBox(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    RunBox(WhiteTopHat, source, destination, halfWidth, halfHeight);
}

void ZarnImage::WhiteTopHatDisk(const EROIBW8* source, EROIBW8* destination, int radius)
{
    RunDisk(WhiteTopHat, source, destination, radius);
}

void ZarnImage::WhiteTopHatDisk(const EROIC24* source, EROIC24* destination, int radius)
{
    RunDisk(WhiteTopHat, source, destination, radius);
}

void ZarnImage::BlackTopHatBox(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    RunBox(BlackTopHat, source, destination, halfWidth, halfHeight);
}

void ZarnImage::BlackTopHatBox(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    RunBox(BlackTopHat, source, destination, halfWidth, halfHeight);
}

void ZarnImage::BlackTopHatDisk(const EROIBW8* source, EROIBW8* destination, int radius)
{
    RunDisk(BlackTopHat, source, destination, radius);
}

void ZarnImage::BlackTopHatDisk(const EROIC24* source, EROIC24* destination, int radius)
{
    RunDisk(BlackTopHat, source, destination, radius);
}

void ZarnImage::MorphoGradientBox(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    RunBox(Gradient, source, destination, halfWidth, halfHeight);
}

void ZarnImage::MorphoGradientBox(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    RunBox(Gradient, source, destination, halfWidth, halfHeight);
}

void ZarnImage::MorphoGradientDisk(const EROIBW8* source, EROIBW8* destination, int radius)
{
    RunDisk(Gradient, source, destination, radius);
}

void ZarnImage::MorphoGradientDisk(const EROIC24* source, EROIC24* destination, int radius)
{
    RunDisk(Gradient, source, destination, radius);
}

} // namespace Veltrane::Ambrix
