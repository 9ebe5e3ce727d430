#pragma once

#include "geometry/ArcFrame.h"

#include <concepts>

namespace Veltrane::Ambrix
{

/// A circle, or an arc that starts at the frame's angle and runs over the amplitude.
class ECircle : public ArcFrame
{
public:
    ECircle() = default;

    /// A full circle, of positive amplitude if it is direct. Only a bool picks this form: any number is an amplitude.
    template <std::same_as<bool> Flag = bool>
    ECircle(const EPoint& center, float diameter, float angle = 0, Flag direct = true)
        : ArcFrame(center, angle), m_radius(diameter / 2)
    {
        SetFullTurn(direct);
    }

    /// An arc. The angle and the amplitude are in the current angle unit.
    ECircle(const EPoint& center, float diameter, float angle, float amplitude);

    std::unique_ptr<EPoint> Clone() const override;
    ECircle* CopyTo(ECircle* target) const { return CopyValue(*this, target); }

    /// The arc from p1 through p2 to p3, or its full circle. Collinear points give a centre that is not finite.
    void SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, bool full);

    /// In the unit of the coordinates.
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    float GetDiameter() const { return 2 * m_radius; }
    void SetDiameter(float diameter) { m_radius = diameter / 2; }

    /// The amplitude is exactly a whole turn.
    bool IsFullCircle() const { return IsFullTurn(); }

    /// The length along the arc, in the unit of the coordinates.
    float GetArcLength() const { return std::abs(GetAmplitudeRadians() * m_radius); }

    /// The fraction runs from -1 at the start of the arc to +1 at its end.
    EPoint GetPoint(float fraction) const;
    EPoint GetOrg() const { return GetPoint(-1); }
    EPoint GetEnd() const { return GetPoint(1); }

    /// From the centre, as for a point.
    float Distance(const EPoint& point) const { return EPoint::Distance(point); }
    float Distance(const ELine& line, bool segmentOnly = false) const { return EPoint::Distance(line, segmentOnly); }
    float Distance(const ECircle& circle, bool arcOnly) const { return EPoint::Distance(circle, arcOnly); }

    /// The gap between the two discs: 0 if they overlap.
    float Distance(const ECircle& other) const;

    void Magnify(float factor) override;
    void Serialize(ESerializer& serializer, int version = kModelVersion) override;

private:
    float m_radius = 0;
};

} // namespace Veltrane::Ambrix
