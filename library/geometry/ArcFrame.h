#pragma once

#include "geometry/EFrame.h"

namespace Veltrane::Ambrix
{

/// What circles and wedges share: a span of directions that starts at the frame's angle and runs over an amplitude.
class ArcFrame : public EFrame
{
public:
    /// In the current angle unit. Its sign gives the sense in which the span runs; one turn is a full circle.
    float GetAmplitude() const;

    /// An amplitude within 0.0001 radian of a full turn becomes exactly one.
    void SetAmplitude(float amplitude);

    /// As it is stored: nothing is snapped.
    float GetAmplitudeRadians() const { return m_amplitude; }
    void SetAmplitudeRadians(float amplitude) { m_amplitude = amplitude; }

    /// The angle plus the amplitude, not folded.
    float GetEndAngle() const;
    float GetEndAngleRadians() const { return GetAngleRadians() + m_amplitude; }

    /// The span runs towards increasing angles.
    bool HasPositiveAmplitude() const { return m_amplitude > 0; }

    /// The span is exactly a whole turn, either way.
    bool IsFullTurn() const { return std::abs(m_amplitude) == kFullTurn; }

    /// True if a direction, in radians, lies in the span.
    bool Spans(float direction) const;

protected:
    ArcFrame() = default;
    ArcFrame(const EPoint& center, float angle) : EFrame(center, angle) {}

    void SetFullTurn(bool direct) { m_amplitude = direct ? kFullTurn : -kFullTurn; }

    /// Takes the centre and the span of the arc from p1 through p2 to p3, and returns its radius.
    float SetSpanFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, bool full);

    /// The start of a circle's or a wedge's record, up to its radii.
    void SerializeSpan(ESerializer& serializer, int version);

private:
    float m_amplitude = kFullTurn;
};

} // namespace Veltrane::Ambrix
