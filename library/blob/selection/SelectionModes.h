#pragma once

namespace Veltrane::Ambrix
{

/// Which objects a rectangle takes, by the pixels that they have in it.
enum ERectangleMode : int
{
    ERectangleMode_EntirelyInside = 0,    ///< All.
    ERectangleMode_EntirelyOutside = 1,   ///< None.
    ERectangleMode_InsideOrOnBorder = 2,  ///< At least one.
    ERectangleMode_OutsideOrOnBorder = 3, ///< Not all.
    ERectangleMode_OnBorder = 4           ///< At least one, but not all.
};

/// How a feature must compare with a threshold.
enum ESingleThresholdMode : int
{
    ESingleThresholdMode_Less = 0,
    ESingleThresholdMode_LessEqual = 1,
    ESingleThresholdMode_Equal = 2,
    ESingleThresholdMode_GreaterEqual = 3,
    ESingleThresholdMode_Greater = 4,
    ESingleThresholdMode_Different = 5
};

/// Where a feature must lie. The low bound is inside, the high bound outside.
enum EDoubleThresholdMode : int
{
    EDoubleThresholdMode_Inside = 0,
    EDoubleThresholdMode_Outside = 1
};

/// The order of EObjectSelection::Sort.
enum ESortDirection : int
{
    ESortDirection_Ascending = 0,
    ESortDirection_Descending = 1
};

} // namespace Veltrane::Ambrix
