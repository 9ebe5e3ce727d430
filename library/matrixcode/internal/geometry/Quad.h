#pragma once

#include "matrixcode/internal/decoder/SymbolSize.h"
#include "matrixcode/internal/geometry/Point.h"

#include <array>

// How the reader numbers corners and sides.
//
// Side k of a quadrilateral runs from corner k to corner k + 1, and all indices count modulo 4. The corners of a
// candidate lie on its outer edge and turn positively, which is clockwise on the screen. Any of them can be the first.
//
// In symbol order they start with the first timing side, which is the one that follows a solid bar:
//
//     T = 0  # # # # #   1 = M      The timing sides (clock tracks) T-M and M-F meet at M,
//            #        #             and the solid bars of the finder, F-L and L-T, at L.
//            #
//     L = 3  ##########  2 = F
//
// The orientation N of a hypothesis says that M is corner 3 - N of the candidate.
//
// Grid order is that of the module grid and of the result: first row and column, M, last row and column, L. It is the
// symbol order, with T and F exchanged if the symbol is seen mirrored.

namespace Veltrane::Ambrix::ZarnMatrixCode
{

constexpr int kNumSides = 4;

/// The corners in symbol order.
enum SymbolCorner
{
    kCornerT,
    kCornerM,
    kCornerF,
    kCornerL
};

constexpr int Cyclic(int index)
{
    return index & (kNumSides - 1);
}

constexpr int FirstTimingSideOf(int orientation)
{
    return Cyclic(2 - orientation);
}

constexpr int OrientationOf(int firstTimingSide)
{
    return Cyclic(2 - firstTimingSide);
}

struct Segment
{
    Point from;
    Point to;

    float Length() const { return Distance(from, to); }
    Point Middle() const { return (from + to) * 0.5f; }

    /// In radians.
    float Angle() const { return std::atan2(to.y - from.y, to.x - from.x); }
    Segment Reversed() const { return {to, from}; }
    Segment Moved(Point offset) const { return {from + offset, to + offset}; }
};

struct Quad
{
    std::array<Point, kNumSides> corners;

    Point& operator[](int corner) { return corners[Cyclic(corner)]; }
    Point operator[](int corner) const { return corners[Cyclic(corner)]; }

    Segment Side(int side) const { return {(*this)[side], (*this)[side + 1]}; }
    float SideLength(int side) const { return Side(side).Length(); }
    float HalfPerimeter() const { return (SideLength(0) + SideLength(1) + SideLength(2) + SideLength(3)) / 2; }

    /// Of length 1, or null if the side is degenerate.
    Point InwardNormal(int side) const;

    /// The same corners, with another as the first.
    Quad StartingAt(int first) const;

    /// Bilinear: u runs from 0 to 1 along side 0, and v from that side to the opposite one.
    Point At(float u, float v) const
    {
        return (corners[0] * (1 - u) + corners[1] * u) * (1 - v) + (corners[3] * (1 - u) + corners[2] * u) * v;
    }
};

/// The modules along the sides of a quadrilateral.
struct SideCounts
{
    int even = 0; ///< Along sides 0 and 2.
    int odd = 0;

    /// The columns run along the longer of the sides that meet at corner 0.
    static SideCounts Of(const Quad& quad, const SymbolSize& size);

    int operator[](int side) const { return side % 2 == 0 ? even : odd; }
};

/// Moves each corner half a module inward along both its sides.
Quad InsetByHalfModule(const Quad& outline, SideCounts counts);

/// The same, and then by 1 / count pixels to the right and downward: what the direct samplers start from.
Quad ModuleCentreCorners(const Quad& outline, SideCounts counts);

/// From symbol order.
Quad InGridOrder(Quad corners, EFlipping flipping);

} // namespace Veltrane::Ambrix::ZarnMatrixCode
