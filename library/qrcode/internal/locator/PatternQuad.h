#pragma once

#include "qrcode/internal/PlaneGeometry.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The outline of a finder pattern that may be sheared.
///
/// Its base is the flatter of the two sides at its lowest corner, and runs from the reference corner to the right.
class PatternQuad
{
public:
    /// The corners go round clockwise on the screen.
    explicit PatternQuad(const Corners& corners);

    const Corners& GetCorners() const { return m_corners; }
    EPoint Centroid() const { return ZarnQRCode::Centroid(m_corners); }

    /// Of the base as it was first, in radians.
    float ReferenceAngle() const { return m_referenceAngle; }

    /// From the reference corner: sideX along the base, sideY upwards.
    CornerVectors Directions() const;

    float SideLength() const { return Directions().sideX.Norm(); }

    /// How far the corner above the reference corner lies from the base, and along it.
    float SideHeight() const;
    float Shear() const;

    /// In square pixels.
    float Area() const;

    /// About the centroid.
    PatternQuad Scaled(float factor) const;

    void MoveTo(const EPoint& centroid);

    /// Turns the quad by the difference between an angle in radians and the reference angle, and moves it.
    void RotateTo(float angle, const EPoint& centroid);

private:
    const EPoint& Corner(int index) const { return m_corners[(index + 4) % 4]; }

    Corners m_corners;
    int m_referenceCorner = 0;
    float m_referenceAngle = 0;
};

/// A quad's corners seen from its centroid, with their lengths and directions: what IsSimilarQuad weighs of a quad,
/// worked out once for one that is compared with many others.
struct QuadSpokes
{
    explicit QuadSpokes(const PatternQuad& quad);

    Corners spokes;
    Corners directions; ///< The spokes as unit vectors.
    std::array<float, 4> lengths;
};

/// True if, seen from the centroids, corresponding corners differ by at most 45 degrees and a quarter of their
/// distance.
bool IsSimilarQuad(const PatternQuad& first, const PatternQuad& second);
bool IsSimilarQuad(const QuadSpokes& first, const QuadSpokes& second);

/// The cosine of 6 degrees.
constexpr float kParallelCosine = 0.9945219f;

/// False where FindParallelSide of the offset's direction is sure to find nothing: the offset lies more than a little
/// over 6 degrees from every side and diagonal of the UnitVectors. Squares stand for the root and the division that
/// the offset's unit vector takes, and their margin for the rounding of either.
inline bool MayBeParallel(const CornerVectors& unitVectors, const EPoint& offset)
{
    constexpr float kMargin = 1 - 1e-4f;
    const float least = kParallelCosine * kParallelCosine * kMargin * offset.SquaredNorm();
    const auto near = [&](const EPoint& side) {
        const float along = offset.Dot(side);
        return !(along * along < least);
    };
    return near(unitVectors.antiDiagonal) || near(unitVectors.diagonal) || near(unitVectors.sideY) ||
           near(unitVectors.sideX);
}

/// Decides by what a direction is parallel to, within 6 degrees, from the UnitVectors of a quad's Directions and the
/// direction as a unit vector: a quad's are worked out once for all its pairs. The diagonals come first. Inline, for
/// a texture of finder patterns asks it for millions of pairs. The dot product of unit vectors is CosineBetween, bit
/// for bit.
inline Alignment FindParallelSide(const CornerVectors& vectors, const EPoint& unitDirection)
{
    // Within 6 degrees. The way between two patterns of a symbol runs along their sides and diagonals, for a shear
    // keeps lines parallel and a perspective that the reader follows turns a pattern's sides by a fraction of a degree
    // against it; what is left is the error of the outlines, which stays under 4 degrees for blurred symbols of 2.5
    // pixels a module turned at any angle. A looser test makes a texture of finder patterns pair nearly all of them.
    const auto follows = [&](const EPoint& side) { return std::abs(unitDirection.Dot(side)) > kParallelCosine; };
    if (follows(vectors.antiDiagonal) || follows(vectors.diagonal))
        return Alignment::Diagonal;
    return follows(vectors.sideY) ? Alignment::SideY : follows(vectors.sideX) ? Alignment::SideX : Alignment::None;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
