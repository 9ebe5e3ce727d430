#pragma once

#include "core/EImage.h"
#include "imaging/filters/EKernel.h"

// Neighbourhood filters. C is a pixel and N, NE, E... are its neighbours. Beyond the source's own edge, even inside a
// larger image, that edge is repeated. Colour components are filtered one by one, results are limited to 0..255, and
// rounding takes halves to the even integer.
//
// The destination has the source's size and may share pixels with it; a null one means in place. Every function throws
// EError_NullPointer, EError_NoImageMemory, EError_RoiOutsideImage or EError_ImageSizeMismatch before it writes
// anything, and does nothing with an empty ROI.

namespace Veltrane::Ambrix::ZarnImage
{

/// The mean of the nine pixels, rounded.
void ConvolLowpass1(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolLowpass1(const EROIC24* source, EROIC24* destination = nullptr);

/// The mean of the eight neighbours, truncated in grey and rounded in colour.
void ConvolLowpass2(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolLowpass2(const EROIC24* source, EROIC24* destination = nullptr);

/// The weights 1 2 1 / 2 4 2 / 1 2 1 over 16, rounded.
void ConvolLowpass3(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolLowpass3(const EROIC24* source, EROIC24* destination = nullptr);

/// |5 C - N - W - E - S|
void ConvolHighpass1(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolHighpass1(const EROIC24* source, EROIC24* destination = nullptr);

/// 9 C less the eight neighbours. A negative result gives 0.
void ConvolHighpass2(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolHighpass2(const EROIC24* source, EROIC24* destination = nullptr);

/// |N + W + E + S - 4 C|
void ConvolLaplacian4(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolLaplacian4(const EROIC24* source, EROIC24* destination = nullptr);

/// |the eight neighbours - 8 C|
void ConvolLaplacian8(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolLaplacian8(const EROIC24* source, EROIC24* destination = nullptr);

/// |W + E - 2 C|
void ConvolLaplacianX(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolLaplacianX(const EROIC24* source, EROIC24* destination = nullptr);

/// |N + S - 2 C|
void ConvolLaplacianY(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolLaplacianY(const EROIC24* source, EROIC24* destination = nullptr);

/// |E - W|
void ConvolGradientX(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolGradientX(const EROIC24* source, EROIC24* destination = nullptr);

/// |S - N|
void ConvolGradientY(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolGradientY(const EROIC24* source, EROIC24* destination = nullptr);

/// |E - W| + |S - N|
void ConvolGradient(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolGradient(const EROIC24* source, EROIC24* destination = nullptr);

/// |(NE + 2 E + SE) - (NW + 2 W + SW)|
void ConvolSobelX(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolSobelX(const EROIC24* source, EROIC24* destination = nullptr);

/// |(SW + 2 S + SE) - (NW + 2 N + NE)|
void ConvolSobelY(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolSobelY(const EROIC24* source, EROIC24* destination = nullptr);

/// The sum of ConvolSobelX and ConvolSobelY.
void ConvolSobel(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolSobel(const EROIC24* source, EROIC24* destination = nullptr);

/// |(NE + E + SE) - (NW + W + SW)|
void ConvolPrewittX(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolPrewittX(const EROIC24* source, EROIC24* destination = nullptr);

/// |(SW + S + SE) - (NW + N + NE)|
void ConvolPrewittY(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolPrewittY(const EROIC24* source, EROIC24* destination = nullptr);

/// The sum of ConvolPrewittX and ConvolPrewittY.
void ConvolPrewitt(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolPrewitt(const EROIC24* source, EROIC24* destination = nullptr);

/// |S - E| + |SE - C|
void ConvolRoberts(const EROIBW8* source, EROIBW8* destination = nullptr);
void ConvolRoberts(const EROIC24* source, EROIC24* destination = nullptr);

/// The median of the nine pixels.
void Median(const EROIBW8* source, EROIBW8* destination = nullptr);
void Median(const EROIC24* source, EROIC24* destination = nullptr);

/// The rounded mean of a box of (2 halfWidth + 1) x (2 halfHeight + 1) pixels. A half height of -1 means the half
/// width. Any other negative half size, or one above 2^20, throws EError_ParametersOutOfRange.
void ConvolUniform(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight = -1);
void ConvolUniform(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight = -1);

/// Binomial weights along the rows and then down the columns, with half sizes as for ConvolUniform. Each pass rounds,
/// but in grey one of half size 1 or 2 truncates. Two half sizes of 1 give ConvolLowpass3.
void ConvolGaussian(const EROIBW8* source, EROIBW8* destination, int halfWidth, int halfHeight = -1);
void ConvolGaussian(const EROIC24* source, EROIC24* destination, int halfWidth, int halfHeight = -1);

/// The kernel's weighted sum, with its outside value beyond the source. Throws EError_NullPointer without a kernel,
/// EError_InvalidKernelSize for an empty one, and EError_ImageProcessingFailed for an unknown rectifier.
void ConvolKernel(const EROIBW8* source, EROIBW8* destination, const EKernel* kernel);
void ConvolKernel(const EROIC24* source, EROIC24* destination, const EKernel* kernel);

/// The same as ConvolKernel, whether the kernel is symmetric or not.
void ConvolSymmetricKernel(const EROIBW8* source, EROIBW8* destination, const EKernel* kernel);
void ConvolSymmetricKernel(const EROIC24* source, EROIC24* destination, const EKernel* kernel);

} // namespace Veltrane::Ambrix::ZarnImage
