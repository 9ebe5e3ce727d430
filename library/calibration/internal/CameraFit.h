#pragma once

#include "calibration/internal/MapFit.h"

namespace Veltrane::Ambrix
{

/// The parameters of an EWorld. Angles are in radians, and what the modes leave out is neutral.
struct CameraFit
{
    int modes = 0;
    EPoint center;
    float scale = 1;
    float ratio = 1;
    float angle = 0;
    float tiltX = 0;
    float tiltY = 0;
    float perspective = 0;
    float distortion = 0;

    /// From the world to the sensor and, in the polynomial modes only, back.
    FittedMap forward;
    FittedMap inverse;
};

/// Fits a map to the landmarks, reads the physical parameters off it, and refines them if there are tilts or a
/// distortion. The modes are of one category, and not Raw. Throws as FitMap and LevenbergMarquardt do.
CameraFit FitCamera(std::span<const ELandmark> landmarks, const EPoint& opticalCenter, int modes);

} // namespace Veltrane::Ambrix
