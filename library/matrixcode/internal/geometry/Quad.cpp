#include "matrixcode/internal/geometry/Quad.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

Point Quad::InwardNormal(int side) const
{
    const Quad& quad = *this;
    const Point along = (quad[side + 1] - quad[side]).Unit(), normal{along.y, -along.x};
    const float inward = normal.Dot(quad[side + 2] - quad[side + 1]);
    return normal * static_cast<float>((inward > 0) - (inward < 0));
}

Quad Quad::StartingAt(int first) const
{
    const Quad& quad = *this;
    return {{quad[first], quad[first + 1], quad[first + 2], quad[first + 3]}};
}

SideCounts SideCounts::Of(const Quad& quad, const SymbolSize& size)
{
    return quad.SideLength(0) < quad.SideLength(3) ? SideCounts{size.rows, size.columns}
                                                   : SideCounts{size.columns, size.rows};
}

Quad InsetByHalfModule(const Quad& outline, SideCounts counts)
{
    Quad inset;
    for (int k = 0; k < kNumSides; ++k)
        inset[k] = outline[k] + (outline[k + 1] - outline[k]) / static_cast<float>(2 * counts[k]) +
                   (outline[k + 3] - outline[k]) / static_cast<float>(2 * counts[k + 3]);
    return inset;
}

Quad ModuleCentreCorners(const Quad& outline, SideCounts counts)
{
    Quad centres = InsetByHalfModule(outline, counts);
    for (Point& centre : centres.corners)
        centre = centre + Point{1.f / static_cast<float>(counts.even), 1.f / static_cast<float>(counts.odd)};
    return centres;
}

Quad InGridOrder(Quad corners, EFlipping flipping)
{
    if (flipping == EFlipping_Yes)
        std::swap(corners[kCornerT], corners[kCornerF]);
    return corners;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
