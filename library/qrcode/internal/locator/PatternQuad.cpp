#include "qrcode/internal/locator/PatternQuad.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// The angle of a side, which is turned round if it runs to the left and not upwards.
float SlopeAngle(const EPoint& from, const EPoint& to)
{
    const float angle = ELine(from, to).GetAngleRadians();
    return angle > kQuarterTurn ? angle - kHalfTurn : angle;
}

Corners FromCentroid(const PatternQuad& quad)
{
    Corners spokes = quad.GetCorners();
    for (EPoint& spoke : spokes)
        spoke = spoke - quad.Centroid();
    return spokes;
}

/// The second corners, starting at the one that brings them closest to the first.
Corners InCorrespondingOrder(const Corners& first, Corners second)
{
    Corners best = second;
    float leastSum = FLT_MAX;
    for (size_t shift = 0; shift < second.size(); ++shift)
    {
        float sum = 0;
        for (size_t i = 0; i < first.size(); ++i)
            sum += first[i].Distance(second[i]);
        if (sum < leastSum)
        {
            leastSum = sum;
            best = second;
        }
        std::rotate(second.begin(), second.begin() + 1, second.end());
    }
    return best;
}

} // namespace

PatternQuad::PatternQuad(const Corners& corners) : m_corners(corners)
{
    const auto isHigher = [](const EPoint& a, const EPoint& b) { return a.Y < b.Y; };
    const auto lowest = static_cast<int>(std::max_element(corners.begin(), corners.end(), isHigher) - corners.begin());
    const float leftSide = SlopeAngle(Corner(lowest + 1), Corner(lowest));
    const float rightSide = SlopeAngle(Corner(lowest), Corner(lowest - 1));
    const bool leftIsFlatter = std::abs(leftSide) < std::abs(rightSide);
    m_referenceCorner = leftIsFlatter ? lowest + 1 : lowest;
    m_referenceAngle = leftIsFlatter ? leftSide : rightSide;
}

CornerVectors PatternQuad::Directions() const
{
    const EPoint &reference = Corner(m_referenceCorner), &right = Corner(m_referenceCorner - 1),
                 &above = Corner(m_referenceCorner + 1), &opposite = Corner(m_referenceCorner + 2);
    return {right - reference, above - reference, opposite - reference, above - right};
}

float PatternQuad::SideHeight() const
{
    const CornerVectors directions = Directions();
    return std::abs(UnitVector(directions.sideX).Cross(directions.sideY));
}

float PatternQuad::Shear() const
{
    const CornerVectors directions = Directions();
    return UnitVector(directions.sideX).Dot(directions.sideY);
}

float PatternQuad::Area() const
{
    float twice = 0;
    for (int corner = 0; corner < 4; ++corner)
        twice += Corner(corner).Cross(Corner(corner + 1));
    return std::abs(twice) / 2;
}

PatternQuad PatternQuad::Scaled(float factor) const
{
    Corners corners = FromCentroid(*this);
    for (EPoint& corner : corners)
        corner = Centroid() + corner * factor;
    return PatternQuad(corners);
}

void PatternQuad::MoveTo(const EPoint& centroid)
{
    const EPoint shift = centroid - Centroid();
    for (EPoint& corner : m_corners)
        corner = corner + shift;
}

void PatternQuad::RotateTo(float angle, const EPoint& centroid)
{
    const float cosine = std::cos(angle - m_referenceAngle), sine = std::sin(angle - m_referenceAngle);
    MoveTo({});
    for (EPoint& corner : m_corners)
        corner = {corner.X * cosine - corner.Y * sine, corner.X * sine + corner.Y * cosine};
    MoveTo(centroid);
}

bool IsSimilarQuad(const PatternQuad& first, const PatternQuad& second)
{
    constexpr float kMinCosine = 0.70710677f, kMinRatio = 0.75f;
    const Corners spokes = FromCentroid(first), others = InCorrespondingOrder(spokes, FromCentroid(second));
    return std::equal(spokes.begin(), spokes.end(), others.begin(), [](const EPoint& spoke, const EPoint& other) {
        return CosineBetween(spoke, other) >= kMinCosine && SizeRatio(spoke.Norm(), other.Norm()) >= kMinRatio;
    });
}

// The dot product of unit vectors is CosineBetween, bit for bit.
Alignment FindParallelSide(const CornerVectors& vectors, const EPoint& unitDirection)
{
    // Within 6 degrees. The way between two patterns of a symbol runs along their sides and diagonals, for a shear
    // keeps lines parallel and a perspective that the reader follows turns a pattern's sides by a fraction of a degree
    // against it; what is left is the error of the outlines, which stays under 4 degrees for blurred symbols of 2.5
    // pixels a module turned at any angle. A looser test makes a texture of finder patterns pair nearly all of them.
    constexpr float kMinCosine = 0.9945219f;
    const auto follows = [&](const EPoint& side) { return std::abs(unitDirection.Dot(side)) > kMinCosine; };
    if (follows(vectors.antiDiagonal) || follows(vectors.diagonal))
        return Alignment::Diagonal;
    return follows(vectors.sideY) ? Alignment::SideY : follows(vectors.sideX) ? Alignment::SideX : Alignment::None;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
