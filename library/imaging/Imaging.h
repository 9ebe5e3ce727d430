#pragma once

// Operations on images: point operations, colour, statistics, filters, morphology, transforms and detectors.

#include "imaging/filters/EKernel.h"
#include "imaging/transforms/Rendering3D.h"
#include "imaging/transforms/Resampling.h"
#include "imaging/transforms/Warp.h"
