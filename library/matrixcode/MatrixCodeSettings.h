#pragma once

#include "core/TimeoutTimer.h"

namespace Veltrane::Ambrix
{

/// The settings of an EMatrixCodeReader, under the names of its template file. Some only a template can change.
struct MatrixCodeSettings
{
    /// The largest value of maxHeightWidthRatio_.
    static constexpr float kLargestHeightWidthRatio = 5;

    /// The local binarisation of the image, in the preparations 5 and 6 and for the last attempt on a candidate.
    int32_t preprocLocalBinHalfKSize_ = 30;
    int32_t preprocLocalBinNoise_ = 10;

    int32_t maxNumPyramidLevels_ = 6;

    /// How many of the finest levels the search for candidates may leave out in a large image.
    int32_t maxNumSkippedLocationLevels_ = 2;

    /// The local binarisation of the gradient, in the preparations 1 and 3.
    int32_t locationLocalBinHalfKSize_ = 3;
    int32_t locationLocalBinNoise_ = 2;

    /// The steps to a module in which the grid search shifts a corner, in its two directions.
    int32_t cornerShiftStepWidth_ = 4;
    int32_t cornerShiftStepHeight_ = 4;

    float maxHeightWidthRatio_ = 3.85f;
    float maxSkew_ = 0.955f;
    float minCandidateProba_ = 0.4f;
    uint32_t timeOut_ = TimeoutTimer::kNoLimit;

    bool computeGrading_ = false;
    float minimumPrintGrowth_ = 0;
    float maximumPrintGrowth_ = 2;
    float nominalPrintGrowth_ = 1;
};

} // namespace Veltrane::Ambrix
