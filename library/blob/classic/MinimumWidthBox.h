#pragma once

#include "core/EVector.h"

namespace Veltrane::Ambrix
{

/// The rectangle of least width around a convex polygon. One of its long sides lies on an edge of the polygon.
struct EMinimumWidthBox
{
    float width = 0;  ///< Across that edge.
    float length = 0; ///< Along it.
    float centerX = 0;
    float centerY = 0;
    float angle = 0; ///< In radians: a quarter turn less the direction of the edge.
};

/// The vertices turn as those of ECodedImage::ObjectConvexHull do. Throws EError_EmptyPath.
EMinimumWidthBox MinimumWidthBox(const EPathVector* hull);

} // namespace Veltrane::Ambrix
