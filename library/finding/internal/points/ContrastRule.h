#pragma once

#include "finding/EPatternFinderSettings.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// What a contrast mode asks of the products of model and image gradients.
struct ContrastRule
{
    /// Keeps the term of a point finite where both gradients vanish.
    static constexpr float kTinyNorm = 0.0001f;

    bool isInverse;
    bool isAbsolute;
    bool isPointByPoint;

    explicit constexpr ContrastRule(EFindContrastMode mode)
        : isInverse(mode == EFindContrastMode_Inverse || mode == EFindContrastMode_PointByPointInverse),
          isAbsolute(mode == EFindContrastMode_Any || mode == EFindContrastMode_PointByPointAny),
          isPointByPoint(mode >= EFindContrastMode_PointByPointNormal)
    {
    }
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals
