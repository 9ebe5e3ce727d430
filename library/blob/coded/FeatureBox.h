#pragma once

#include "core/drawing/EDrawAdapter.h"
#include "geometry/EPoint.h"

#include <array>

namespace Veltrane::Ambrix
{

using Quadrilateral = std::array<EPoint, 4>;

/// A turned rectangle around a coded element. Its sides run through the centres of the outermost pixels.
struct FeatureBox
{
    float CenterX = 0;
    float CenterY = 0;
    float Width = 0;  ///< In the direction of the angle.
    float Height = 0; ///< Across it.
    float Angle = 0;  ///< In radians, clockwise on the screen.

    /// Bottom right, bottom left, top left and top right, as they lie at the angle 0.
    Quadrilateral Corners() const;
};

/// Draws the outline with the current pen.
void DrawQuadrilateral(const Quadrilateral& corners, EDrawAdapter& adapter, const ViewTransform& view, bool diagonals);

} // namespace Veltrane::Ambrix
