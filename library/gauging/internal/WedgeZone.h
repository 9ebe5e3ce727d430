#pragma once

#include "gauging/EWedgeGauge.h"

namespace Veltrane::Ambrix
{

inline constexpr std::array kWedgeEdges{EWedgeGauge::Edge_a, EWedgeGauge::Edge_r, EWedgeGauge::Edge_A,
                                        EWedgeGauge::Edge_R};

constexpr bool IsWedgeSide(int edge)
{
    return edge == EWedgeGauge::Edge_a || edge == EWedgeGauge::Edge_A;
}

/// A full turn has no sides, and a pie slice counts as having no edge r.
bool HasEdge(const EWedge& wedge, int edge);

/// Of the edge a or A. It runs outwards.
ELine GetSide(const EWedge& wedge, int edge);

/// Of the edge r or R.
ECircle GetArcOf(const EWedge& wedge, int edge);

/// What a wedge gauge searches: a nominal wedge with a band along each edge, active or not.
struct WedgeZone
{
    /// The two borders of a band, as they lie while the radius is larger than the co-radius.
    enum Border : int
    {
        Inside = -1,
        Outside = 1
    };

    EWedge wedge;

    /// Half the width of each edge's band.
    std::array<float, kWedgeEdges.size()> tolerances;

    /// Of the shape's middle handle, in radians from the wedge's angle.
    float handleAngle;

    explicit WedgeZone(const EWedgeGauge& gauge);

    /// The larger tolerance of the two sides, or 0 in a full turn.
    float GetSideTolerance() const;
    bool MeetsConstraints() const;

    /// The wedge, with its radii raised as far as the constraints ask.
    EWedge GetEnlargedWedge() const;

    /// A border of an arc's band, over the span of the wedge.
    ECircle GetBorder(int arc, Border border) const;

    /// The same, from where it meets that border of one side's band to where it meets the other's.
    ECircle GetContour(int arc, Border border) const;

    /// Where a border is grabbed: on an arc at the handle angle, and on a side midway between the contours' ends.
    EPoint GetHandle(int edge, Border border) const;

    /// The end of an arc's outside border, moved to the outside border of a side's band.
    EPoint GetOuterCorner(int arc, int side) const;
};

} // namespace Veltrane::Ambrix
