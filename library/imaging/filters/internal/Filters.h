#pragma once

#include "core/engine/PixelView.h"
#include "imaging/filters/EKernel.h"
#include "imaging/filters/internal/ConvolutionBorder.h"

#include <vector>

// The kernels of the convolutions. Source and destination are BW8 or C24 views of one size that are not empty and share
// no pixels. The only failure is that of a WorkImage, before anything is written.

namespace Veltrane::Ambrix
{

namespace FixedFilters
{

/// The filters that read no further than the eight neighbours.
enum Filter : int
{
    Lowpass1,
    Lowpass2,
    Lowpass3,
    Highpass1,
    Highpass2,
    Laplacian4,
    Laplacian8,
    LaplacianX,
    LaplacianY,
    Gradient,
    GradientX,
    GradientY,
    Sobel,
    SobelX,
    SobelY,
    Prewitt,
    PrewittX,
    PrewittY,
    Roberts,
    Median
};

void Apply(const PixelView& source, const PixelView& destination, Filter filter);

} // namespace FixedFilters

/// What an EKernel says, in the form in which it is applied.
struct KernelFilterParameters
{
    struct Tap
    {
        int column, row;
        float weight;
    };

    /// Throws EError_InvalidKernelSize for an empty kernel, and EError_ImageProcessingFailed for an unknown rectifier.
    explicit KernelFilterParameters(const EKernel& kernel);

    PixelHandling::KernelBounds bounds;
    std::vector<Tap> taps; ///< Scaled, and without those of weight 0.
    int16_t offset;
    uint8_t outsideValue;
    EKernelRectifier rectifier;
};

namespace IPPEngine
{

/// Up to this half size, a column of a box sums to less than 2^31.
constexpr int kLargestHalfSize = 1 << 20;

void FilterBox(const PixelView& source, const PixelView& destination, int halfWidth, int halfHeight);
void FilterBinomial(const PixelView& source, const PixelView& destination, int halfWidth, int halfHeight);
void FilterKernel(const PixelView& source, const PixelView& destination, const KernelFilterParameters& kernel);

} // namespace IPPEngine
} // namespace Veltrane::Ambrix
