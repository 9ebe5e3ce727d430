#pragma once

#include "geometry/ECircle.h"
#include "geometry/ELine.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

/// A sector of the ring between two circles, from the frame's angle over the amplitude.
///
/// SetRadiusAndBreadth makes the radius the outer circle and the co-radius the inner, but a drag or a file may leave
/// them in either order. "Inner" and "outer" always mean the smaller and the larger.
class EWedge : public ArcFrame
{
public:
    EWedge() = default;

    /// A full ring, of positive amplitude if it is direct. Only a bool picks this form: any number is an amplitude.
    template <std::same_as<bool> Flag = bool>
    EWedge(const EPoint& center, float diameter, float breadth, float angle = 0, Flag direct = true)
        : ArcFrame(center, angle)
    {
        SetDiameterAndBreadth(diameter, breadth);
        SetFullTurn(direct);
    }

    /// A sector. The angle and the amplitude are in the current angle unit.
    EWedge(const EPoint& center, float diameter, float breadth, float angle, float amplitude);

    std::unique_ptr<EPoint> Clone() const override;
    EWedge* CopyTo(EWedge* target) const { return CopyValue(*this, target); }

    /// A full ring that starts at a point on one of its circles.
    void SetFromTwoPoints(const EPoint& center, const EPoint& point, float breadth, bool direct);

    /// One circle runs from p1 through p2 to p3. Collinear points give a centre that is not finite.
    void SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, float breadth, bool full);

    /// The second circle lies the breadth outside the given one, or inside it if the breadth is negative.
    void SetRadiusAndBreadth(float radius, float breadth);
    void SetDiameterAndBreadth(float diameter, float breadth) { SetRadiusAndBreadth(diameter / 2, breadth); }

    /// In the unit of the coordinates.
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    float GetCoRadius() const { return m_coRadius; }
    void SetCoRadius(float coRadius) { m_coRadius = coRadius; }

    /// The co-radius minus the radius, and so zero or negative after SetRadiusAndBreadth.
    float GetBreadth() const { return m_coRadius - m_radius; }

    /// The smaller and the larger of the two radii.
    float GetInnerRadius() const { return std::min(m_radius, m_coRadius); }
    float GetOuterRadius() const { return std::max(m_radius, m_coRadius); }
    float GetInnerDiameter() const { return 2 * GetInnerRadius(); }
    float GetOuterDiameter() const { return 2 * GetOuterRadius(); }

    /// True for a pie slice or a disc.
    bool HasNullInnerRadius() const;

    /// The corners where the sides at the start and at the end angle meet the inner and the outer circle.
    EPoint GetInnerOrg() const { return Towards(GetAngleRadians(), GetInnerRadius()); }
    EPoint GetOuterOrg() const { return Towards(GetAngleRadians(), GetOuterRadius()); }
    EPoint GetInnerEnd() const { return Towards(GetEndAngleRadians(), GetInnerRadius()); }
    EPoint GetOuterEnd() const { return Towards(GetEndAngleRadians(), GetOuterRadius()); }

    /// The arc of a radius around the wedge's centre, with the wedge's angle and amplitude.
    ECircle GetArc(float radius) const;

    /// The corners, and the middles of the two sides and of the two arcs.
    void GetCorners(EPoint& innerOrg, EPoint& innerEnd, EPoint& outerOrg, EPoint& outerEnd) const;
    void GetMiddleEdges(EPoint& orgSide, EPoint& endSide, EPoint& innerArc, EPoint& outerArc) const;

    /// The two sides run outwards.
    void GetEdges(ELine& orgSide, ELine& endSide, ECircle& radiusArc, ECircle& coRadiusArc) const;

    void Magnify(float factor) override;
    void Serialize(ESerializer& serializer, int version = kModelVersion) override;

private:
    float m_coRadius = 0;
    float m_radius = 0;
};

} // namespace Veltrane::Ambrix
