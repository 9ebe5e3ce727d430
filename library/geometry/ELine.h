#pragma once

#include "geometry/EFrame.h"

namespace Veltrane::Ambrix
{

/// A segment, which reaches half its length to either side of its centre along its angle.
class ELine : public EFrame
{
public:
    ELine() = default;

    /// From its two ends.
    ELine(const EPoint& org, const EPoint& end) { SetFromPoints(org, end); }

    std::unique_ptr<EPoint> Clone() const override;
    ELine* CopyTo(ELine* target) const { return CopyValue(*this, target); }

    /// The angle is exact along the axes: 0, π/2, π or 3π/2. Two equal points give π/2.
    void SetFromPoints(const EPoint& org, const EPoint& end);

    /// In the unit of the coordinates.
    float GetLength() const { return 2 * m_halfLength; }
    void SetLength(float length) { m_halfLength = length / 2; }
    float GetHalfLength() const { return m_halfLength; }
    void SetHalfLength(float halfLength) { m_halfLength = halfLength; }

    /// The fraction runs from -1 at the start to +1 at the end.
    EPoint GetPoint(float fraction) const { return Towards(GetAngleRadians(), double{fraction} * m_halfLength); }
    EPoint GetOrg() const { return GetPoint(-1); }
    EPoint GetEnd() const { return GetPoint(1); }

    void Magnify(float factor) override;
    void Serialize(ESerializer& serializer, int version = kModelVersion) override;

private:
    float m_halfLength = 0;
};

} // namespace Veltrane::Ambrix
