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

/// How far the second spokes are turned round against the first: by the shift that brings them closest, the first of
/// those as close. A sum of distances only grows, so one is given up once it reaches the least.
int CorrespondingShift(const Corners& first, const Corners& second)
{
    int best = 0;
    float leastSum = FLT_MAX;
    for (int shift = 0; shift < 4; ++shift)
    {
        float sum = 0;
        for (int i = 0; i < 4 && sum < leastSum; ++i)
            sum += first[i].Distance(second[(i + shift) % 4]);
        if (sum < leastSum)
        {
            leastSum = sum;
            best = shift;
        }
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

QuadSpokes::QuadSpokes(const PatternQuad& quad) : spokes(FromCentroid(quad))
{
    for (size_t i = 0; i < spokes.size(); ++i)
    {
        lengths[i] = spokes[i].Norm();
        directions[i] = spokes[i] / lengths[i];
    }
}

bool IsSimilarQuad(const PatternQuad& first, const PatternQuad& second)
{
    return IsSimilarQuad(QuadSpokes(first), QuadSpokes(second));
}

// The directions' dot product is CosineBetween the spokes, bit for bit.
bool IsSimilarQuad(const QuadSpokes& first, const QuadSpokes& second)
{
    constexpr float kMinCosine = 0.70710677f, kMinRatio = 0.75f;
    const int shift = CorrespondingShift(first.spokes, second.spokes);
    for (int i = 0; i < 4; ++i)
    {
        const int other = (i + shift) % 4;
        if (!(first.directions[i].Dot(second.directions[other]) >= kMinCosine &&
              SizeRatio(first.lengths[i], second.lengths[other]) >= kMinRatio))
            return false;
    }
    return true;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
