#pragma once

#include "shapes/ShapeOf.h"

#include <array>

namespace Veltrane::Ambrix
{

/// What the circle shape and the wedge shape share: a middle and an end handle that slide along an arc.
template <class Geometry>
class ArcShapeOf : public ShapeOf<Geometry>
{
public:
    /// In the current angle unit.
    float GetAmplitude() const { return this->m_geometry.GetAmplitude(); }

    /// In radians from the shape's angle. Model files do not keep them.
    float GetMiddleHandleAngle() const { return m_middleHandleAngle; }
    float GetEndHandleAngle() const { return m_endHandleAngle; }

    /// On the circle of the geometry's radius, in the mother's coordinates.
    EPoint GetOrgHandle() const { return GetPointAt(0, this->m_geometry.GetRadius()); }
    EPoint GetMiddleHandle() const { return GetPointAt(m_middleHandleAngle, this->m_geometry.GetRadius()); }
    EPoint GetEndHandle() const { return GetPointAt(m_endHandleAngle, this->m_geometry.GetRadius()); }

protected:
    /// Where the end handle of a full turn lies when all three must be apart.
    static constexpr float kTwoThirdsTurn = 4.1887903f;

    ArcShapeOf(const Geometry& geometry, float endHandleAngle) : ShapeOf<Geometry>(geometry)
    {
        SpreadHandlesTo(endHandleAngle);
    }

    /// The angle is in radians from the shape's.
    EPoint GetPointAt(float angle, float radius) const
    {
        return this->m_geometry.Towards(this->m_geometry.GetAngleRadians() + angle, radius);
    }

    /// The direction of a point from the centre, in radians from the shape's angle and not folded.
    float GetAngleOf(const EPoint& point) const
    {
        return (point - this->m_geometry).Angle() - this->m_geometry.GetAngleRadians();
    }

    /// Puts the end handle at an angle and the middle handle halfway.
    void SpreadHandlesTo(float endAngle)
    {
        m_endHandleAngle = endAngle;
        m_middleHandleAngle = endAngle / 2;
    }

    /// Spreads the handles over the amplitude, as after reading: over two thirds of it in a full turn.
    void SpreadHandlesOverAmplitude()
    {
        const float amplitude = this->m_geometry.GetAmplitudeRadians();
        SpreadHandlesTo(this->m_geometry.IsFullTurn() ? std::copysign(kTwoThirdsTurn, amplitude) : amplitude);
    }

    void PutHandlesOn(const EPoint& middle, const EPoint& end)
    {
        m_middleHandleAngle = GetAngleOf(middle);
        m_endHandleAngle = GetAngleOf(end);
    }

    /// Turns the start or the end towards a position while the other keeps its direction. An arc then has an amplitude
    /// of the given sign and of at most one turn; a full turn stays full.
    void TurnEnd(bool isStart, const EPoint& position, bool positive)
    {
        Geometry& geometry = this->m_geometry;
        const float direction = (position - geometry).Angle();
        const float end = isStart ? geometry.GetAngleRadians() + m_endHandleAngle : direction;
        if (isStart)
            geometry.SetAngleRadians(direction);

        SpreadHandlesTo(AlongAmplitude(std::fmod(end - geometry.GetAngleRadians(), kFullTurn), positive ? 1 : -1));
        if (geometry.IsFullTurn())
            m_middleHandleAngle = kHalfTurn;
        else
            geometry.SetAmplitudeRadians(m_endHandleAngle);
    }

    /// The three outer handles, with one of them moved to a position.
    std::array<EPoint, 3> GetHandlesWith(EDragHandle moved, const EPoint& position) const
    {
        return {moved == EDragHandle_Org ? position : GetOrgHandle(),
                moved == EDragHandle_Middle ? position : GetMiddleHandle(),
                moved == EDragHandle_End ? position : GetEndHandle()};
    }

    /// Of the circle through three points; none if they are collinear.
    static std::optional<float> RadiusThrough(const EPoint& p1, const EPoint& p2, const EPoint& p3)
    {
        // Handles carry rounding errors, which turn points in a line into a circle of millions of times their spread.
        constexpr float kMaxRadiusPerSpread = 1e5f;
        ECircle circle;
        circle.SetFromThreePoints(p1, p2, p3, true);
        if (circle.GetRadius() < kMaxRadiusPerSpread * (p1.Distance(p2) + p2.Distance(p3)))
            return circle.GetRadius();
        return std::nullopt;
    }

    /// From a local point to the arc of a radius.
    float GetDistanceToArc(const EPoint& point, float radius) const
    {
        ECircle arc({}, 2 * radius);
        arc.SetAmplitudeRadians(this->m_geometry.GetAmplitudeRadians());
        return point.Distance(arc, true);
    }

    float m_middleHandleAngle = 0;
    float m_endHandleAngle = 0;
};

} // namespace Veltrane::Ambrix
