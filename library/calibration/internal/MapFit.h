#pragma once

#include "calibration/ELandmark.h"

#include <span>

namespace Veltrane::Ambrix
{

inline constexpr int kMinLandmarks = 4;

/// A map of the plane: two polynomials, each divided by x * denominatorX + y * denominatorY + 1.
struct FittedMap
{
    /// x * linearX + y * linearY + constant + x² * xx + x y * xy + y² * yy.
    struct Polynomial
    {
        double linearX = 0;
        double linearY = 0;
        double constant = 0;
        double xx = 0;
        double xy = 0;
        double yy = 0;
    };

    Polynomial x;
    Polynomial y;
    double denominatorX = 0;
    double denominatorY = 0;
};

/// Which terms are fitted beside the linear and the constant ones.
enum class MapForm
{
    Affine,
    Projective,
    Bilinear,
    Quadratic
};

/// Fits, by linear least squares, the map from one point of each landmark to its other. Only landmarks whose world
/// point is known take part. If they do not determine it, it throws EError_BadLandmarkLayout, or
/// EError_NotEnoughLandmarks if they are fewer than kMinLandmarks.
FittedMap FitMap(std::span<const ELandmark> landmarks, EPoint ELandmark::*from, EPoint ELandmark::*to, MapForm form);

} // namespace Veltrane::Ambrix
