#pragma once

#include "geometry/EPoint.h"

namespace Veltrane::Ambrix
{

/// The two axes that show a coordinate system, in its own units. Each starts a tenth of its length before the origin.
struct Axes
{
    float sizeX = 100;
    float sizeY = 100;

    /// A Y length of 0 means the X length.
    void SetSize(float x, float y) { *this = {x, y != 0 ? y : x}; }

    /// The ends of each axis, in the axes' own coordinates.
    EPoint GetStartX() const { return {-0.1f * sizeX, 0}; }
    EPoint GetStartY() const { return {0, -0.1f * sizeY}; }
    EPoint GetEndX() const { return {sizeX, 0}; }
    EPoint GetEndY() const { return {0, sizeY}; }

    /// From a point in the axes' own coordinates to the nearer axis, or beyond its ends to the nearer end, or from the
    /// quarter behind both to the origin.
    float Distance(const EPoint& point) const;

    /// Writes or reads the two lengths.
    void Serialize(ESerializer& serializer);
};

} // namespace Veltrane::Ambrix
