#pragma once

#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "geometry/EPoint.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Turns and scales points about (0, 0), and moves that to an origin. Unlike a frame, it can have a scale of 0.
class Placement
{
public:
    explicit Placement(const EPoint& origin, float radians = 0, float scale = 1)
        : m_origin(origin), m_axis(EPoint().Towards(radians, scale)), m_angle(radians), m_scale(scale)
    {
    }

    /// In radians, from -π to π.
    float GetAngle() const { return std::remainder(m_angle, kFullTurn); }
    float GetScale() const { return m_scale; }

    EPoint Apply(const EPoint& point) const
    {
        return m_origin + EPoint(m_axis.X * point.X - m_axis.Y * point.Y, m_axis.Y * point.X + m_axis.X * point.Y);
    }

    void DrawPixels(EDrawAdapter& adapter, std::span<const EPoint> points, const ViewTransform& view) const
    {
        for (const EPoint& point : points)
        {
            const EPoint placed = Apply(point);
            adapter.SetPixel(TruncateToInt(view.X(placed.X)), TruncateToInt(view.Y(placed.Y)));
        }
    }

private:
    EPoint m_origin;
    EPoint m_axis;
    float m_angle;
    float m_scale;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals
