#pragma once

#include "core/EImage.h"

// Grey-level morphology. The element is a box of (2 halfWidth + 1) x (2 halfHeight + 1) pixels, where a half height of
// -1 means the half width, or a disk: the pixels with |x|, |y| <= radius and |x| + |y| <= 3 radius / 2. Colour
// components are treated one by one.
//
// Around a ROI the real pixels of its image are read, and beyond the image its edge is repeated. The second step of an
// opening or a closing finds those pixels around the ROI as they are in the source.
//
// The destination has the source's size and may share pixels with it; a null one means in place. The top-hats throw
// EError_InvalidImage unless they are given two different ROIs. Before anything is written, every function throws
// EError_ParametersOutOfRange for a negative size, EError_ImageProcessingFailed for ROIs of different sizes, or
// EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage. Nothing is done with an empty ROI.

namespace Veltrane::Ambrix::ZarnImage
{

/// The minimum over the element.
void ErodeBox(const EROIBW8* source, EROIBW8* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void ErodeBox(const EROIC24* source, EROIC24* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void ErodeDisk(const EROIBW8* source, EROIBW8* destination = nullptr, int radius = 1);
void ErodeDisk(const EROIC24* source, EROIC24* destination = nullptr, int radius = 1);

/// The maximum over the element.
void DilateBox(const EROIBW8* source, EROIBW8* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void DilateBox(const EROIC24* source, EROIC24* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void DilateDisk(const EROIBW8* source, EROIBW8* destination = nullptr, int radius = 1);
void DilateDisk(const EROIC24* source, EROIC24* destination = nullptr, int radius = 1);

/// The dilation of the erosion, which removes bright details smaller than the element.
void OpenBox(const EROIBW8* source, EROIBW8* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void OpenBox(const EROIC24* source, EROIC24* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void OpenDisk(const EROIBW8* source, EROIBW8* destination = nullptr, int radius = 1);
void OpenDisk(const EROIC24* source, EROIC24* destination = nullptr, int radius = 1);

/// The erosion of the dilation, which removes dark details smaller than the element.
void CloseBox(const EROIBW8* source, EROIBW8* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void CloseBox(const EROIC24* source, EROIC24* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void CloseDisk(const EROIBW8* source, EROIBW8* destination = nullptr, int radius = 1);
void CloseDisk(const EROIC24* source, EROIC24* destination = nullptr, int radius = 1);

/// The source less its opening: the small bright details.
void WhiteTopHatBox(const EROIBW8* source, EROIBW8* destination, int halfWidth = 1, int halfHeight = -1);
void WhiteTopHatBox(const EROIC24* source, EROIC24* destination, int halfWidth = 1, int halfHeight = -1);
void WhiteTopHatDisk(const EROIBW8* source, EROIBW8* destination, int radius = 1);
void WhiteTopHatDisk(const EROIC24* source, EROIC24* destination, int radius = 1);

/// The closing less the source: the small dark details.
void BlackTopHatBox(const EROIBW8* source, EROIBW8* destination, int halfWidth = 1, int halfHeight = -1);
void BlackTopHatBox(const EROIC24* source, EROIC24* destination, int halfWidth = 1, int halfHeight = -1);
void BlackTopHatDisk(const EROIBW8* source, EROIBW8* destination, int radius = 1);
void BlackTopHatDisk(const EROIC24* source, EROIC24* destination, int radius = 1);

/// The dilation less the erosion.
void MorphoGradientBox(const EROIBW8* source, EROIBW8* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void MorphoGradientBox(const EROIC24* source, EROIC24* destination = nullptr, int halfWidth = 1, int halfHeight = -1);
void MorphoGradientDisk(const EROIBW8* source, EROIBW8* destination = nullptr, int radius = 1);
void MorphoGradientDisk(const EROIC24* source, EROIC24* destination = nullptr, int radius = 1);

} // namespace Veltrane::Ambrix::ZarnImage
