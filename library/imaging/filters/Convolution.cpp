#include "imaging/filters/Convolution.h"

#include "core/engine/Checks.h"
#include "core/engine/FilterTarget.h"
#include "core/engine/IPPEngine.h"
#include "imaging/filters/internal/Filters.h"

namespace Veltrane::Ambrix
{
namespace
{

template <class Kernel, class... Parameters>
void Filter(const EBaseROI* source, const EBaseROI* destination, Kernel kernel, const Parameters&... parameters)
{
    // A destination without memory is reported as such, although its size differs too.
    if (source && destination)
        destination->CheckImageMemory();

    const FilterTarget target(source, destination);
    if (target.Source().IsEmpty())
        return;
    kernel(target.Source(), target.Destination(), parameters...);
    target.Commit();
}

void FilterFixed(const EBaseROI* source, const EBaseROI* destination, FixedFilters::Filter filter)
{
    Filter(source, destination, FixedFilters::Apply, filter);
}

void Smooth(const EBaseROI* source, const EBaseROI* destination, int halfWidth, int halfHeight,
            FixedFilters::Filter smallest, void (*general)(const PixelView&, const PixelView&, int, int))
{
    if (halfHeight == -1)
        halfHeight = halfWidth;
    CheckRange(halfWidth, 0, IPPEngine::kLargestHalfSize, EError_ParametersOutOfRange);
    CheckRange(halfHeight, 0, IPPEngine::kLargestHalfSize, EError_ParametersOutOfRange);

    if (halfWidth == 1 && halfHeight == 1)
        FilterFixed(source, destination, smallest);
    else if (halfWidth > 0 || halfHeight > 0)
        Filter(source, destination, general, halfWidth, halfHeight);
    else if (destination)
        Filter(source, destination, IPPEngine::CopyBlock);
}

} // namespace

void ZarnImage::ConvolLowpass1(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Lowpass1);
}

void ZarnImage::ConvolLowpass1(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Lowpass1);
}

void ZarnImage::ConvolLowpass2(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Lowpass2);
}

void ZarnImage::ConvolLowpass2(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Lowpass2);
}

void ZarnImage::ConvolLowpass3(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Lowpass3);
}

void ZarnImage::ConvolLowpass3(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Lowpass3);
}

void ZarnImage::ConvolHighpass1(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Highpass1);
}

void ZarnImage::ConvolHighpass1(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Highpass1);
}

void ZarnImage::ConvolHighpass2(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Highpass2);
}

void ZarnImage::ConvolHighpass2(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Highpass2);
}

void ZarnImage::ConvolLaplacian4(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Laplacian4);
}

void ZarnImage::ConvolLaplacian4(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Laplacian4);
}

void ZarnImage::ConvolLaplacian8(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Laplacian8);
}

void ZarnImage::ConvolLaplacian8(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Laplacian8);
}

void ZarnImage::ConvolLaplacianX(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::LaplacianX);
}

void ZarnImage::ConvolLaplacianX(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::LaplacianX);
}

void ZarnImage::ConvolLaplacianY(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::LaplacianY);
}

void ZarnImage::ConvolLaplacianY(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::LaplacianY);
}

void ZarnImage::ConvolGradientX(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::GradientX);
}

void ZarnImage::ConvolGradientX(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::GradientX);
}

void ZarnImage::ConvolGradientY(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::GradientY);
}

void ZarnImage::ConvolGradientY(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::GradientY);
}

void ZarnImage::ConvolGradient(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Gradient);
}

void ZarnImage::ConvolGradient(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Gradient);
}

void ZarnImage::ConvolSobelX(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::SobelX);
}

void ZarnImage::ConvolSobelX(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::SobelX);
}

void ZarnImage::ConvolSobelY(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::SobelY);
}

void ZarnImage::ConvolSobelY(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::SobelY);
}

void ZarnImage::ConvolSobel(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Sobel);
}

void ZarnImage::ConvolSobel(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Sobel);
}

void ZarnImage::ConvolPrewittX(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::PrewittX);
}

void ZarnImage::ConvolPrewittX(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::PrewittX);
}

void ZarnImage::ConvolPrewittY(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::PrewittY);
}

void ZarnImage::ConvolPrewittY(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::PrewittY);
}

void ZarnImage::ConvolPrewitt(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Prewitt);
}

void ZarnImage::ConvolPrewitt(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Prewitt);
}

void ZarnImage::ConvolRoberts(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Roberts);
}

void ZarnImage::ConvolRoberts(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Roberts);
}

void ZarnImage::Median(const EROIBW8* source, EROIBW8* destination)
{
    FilterFixed(source, destination, FixedFilters::Median);
}

void ZarnImage::Median(const EROIC24* source, EROIC24* destination)
{
    FilterFixed(source, destination, FixedFilters::Median);
}

void ZarnImage::ConvolUniform(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    Smooth(source, destination, halfWidth, halfHeight, FixedFilters::Lowpass1, IPPEngine::FilterBox);
}

void ZarnImage::ConvolUniform(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    Smooth(source, destination, halfWidth, halfHeight, FixedFilters::Lowpass1, IPPEngine::FilterBox);
}

void ZarnImage::ConvolGaussian(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight)
{
    Smooth(source, destination, halfWidth, halfHeight, FixedFilters::Lowpass3, IPPEngine::FilterBinomial);
}

void ZarnImage::ConvolGaussian(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight)
{
    Smooth(source, destination, halfWidth, halfHeight, FixedFilters::Lowpass3, IPPEngine::FilterBinomial);
}

void ZarnImage::ConvolKernel(const EROIBW8* source, EROIBW8* destination, const EKernel* kernel)
{
    Filter(source, destination, IPPEngine::FilterKernel, KernelFilterParameters(CheckNotNull(kernel)));
}

void ZarnImage::ConvolKernel(const EROIC24* source, EROIC24* destination, const EKernel* kernel)
{
    Filter(source, destination, IPPEngine::FilterKernel, KernelFilterParameters(CheckNotNull(kernel)));
}

void ZarnImage::ConvolSymmetricKernel(const EROIBW8* source, EROIBW8* destination, const EKernel* kernel)
{
    ConvolKernel(source, destination, kernel);
}

void ZarnImage::ConvolSymmetricKernel(const EROIC24* source, EROIC24* destination, const EKernel* kernel)
{
    ConvolKernel(source, destination, kernel);
}

} // namespace Veltrane::Ambrix
