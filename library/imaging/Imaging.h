#pragma once

// Operations on images: ZarnImage and ZarnColor.
//
// Unless its comment says otherwise, a point, colour or statistics operation throws before it writes a pixel:
// EError_NullPointer for a null argument, EError_NoImageMemory for an empty image or an unattached ROI,
// EError_RoiOutsideImage, and EError_ImageSizeMismatch for ROIs of different sizes. The destination may be a source, or
// overlap one.

#include "imaging/color/Bayer.h"
#include "imaging/color/ColorSystems.h"
#include "imaging/color/Conversions.h"
#include "imaging/color/EColorLookup.h"
#include "imaging/detectors/ECannyEdgeDetector.h"
#include "imaging/detectors/EHarrisCornerDetector.h"
#include "imaging/detectors/RunTable.h"
#include "imaging/filters/Convolution.h"
#include "imaging/filters/EKernel.h"
#include "imaging/filters/Kernel1D.h"
#include "imaging/morphology/HitAndMiss.h"
#include "imaging/morphology/MinMax3x3.h"
#include "imaging/morphology/MorphologicalRamp.h"
#include "imaging/morphology/Morphology.h"
#include "imaging/point/Arithmetic.h"
#include "imaging/point/GreyLevels.h"
#include "imaging/point/MaskImage.h"
#include "imaging/point/Thresholds.h"
#include "imaging/point/Uniformize.h"
#include "imaging/statistics/AutoThreshold.h"
#include "imaging/statistics/Contour.h"
#include "imaging/statistics/Histogram.h"
#include "imaging/statistics/PixelStatistics.h"
#include "imaging/statistics/Profiles.h"
#include "imaging/transforms/Rendering3D.h"
#include "imaging/transforms/Resampling.h"
#include "imaging/transforms/Warp.h"
