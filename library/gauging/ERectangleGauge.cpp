#include "gauging/ERectangleGauge.h"

#include "gauging/internal/GaugeRecord.h"
#include "gauging/internal/SampleMoments.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

using Side = ERectangleGauge::Side;
using enum ERectangleGauge::Side;

constexpr std::array kSides{Side_x, Side_y, Side_X, Side_Y};
constexpr Gauge_PImpl::MinCounts kMinNumFitSamples{2, 2, 2, 2};
constexpr int kMinNumSamplesInAll = 2;
constexpr int kFirstModelWithInnerFiltering = 5;

struct SideHandles
{
    EDragHandle inner;
    EDragHandle outer;
};

constexpr SideHandles kSideHandles[] = {{EDragHandle_ToleranceIn_x, EDragHandle_ToleranceOut_x},
                                        {EDragHandle_ToleranceIn_y, EDragHandle_ToleranceOut_y},
                                        {EDragHandle_ToleranceIn_X, EDragHandle_ToleranceOut_X},
                                        {EDragHandle_ToleranceIn_Y, EDragHandle_ToleranceOut_Y}};

/// True for the two sides that lie at the ends of the X axis.
bool BoundsX(int side)
{
    return side == Side_x || side == Side_X;
}

/// The fraction runs from -1 to +1 along the side.
EPoint GetPointOnSide(const ERectangle& rectangle, int side, float fraction)
{
    const float end = side == Side_x || side == Side_y ? -1 : 1;
    return BoundsX(side) ? rectangle.GetPoint(end, fraction) : rectangle.GetPoint(fraction, end);
}

ELine GetEdge(const ERectangle& rectangle, int side)
{
    return {GetPointOnSide(rectangle, side, -1), GetPointOnSide(rectangle, side, 1)};
}

float GetHalfSizeAcross(const ERectangle& rectangle, int side)
{
    return BoundsX(side) ? rectangle.GetHalfSizeX() : rectangle.GetHalfSizeY();
}

/// The unit vector from a side into the rectangle.
Point2 GetInwardDirection(const ERectangle& rectangle, int side)
{
    Point2 direction = Point2::Direction(rectangle.GetAngleRadians());
    for (int turn = 0; turn < side; ++turn)
        direction = direction.Normal();
    return direction;
}

/// Turned by a quarter turn, the deviations on the sides x and X share the direction of those on y and Y.
double FitCommonDirection(const std::array<SampleMoments, 4>& sides, double nominalAngle)
{
    double uu = 0, uv = 0, vv = 0;
    for (const Side side : kSides)
    {
        const SampleMoments& moments = sides[side];
        uu += BoundsX(side) ? moments.vv : moments.uu;
        uv += BoundsX(side) ? -moments.uv : moments.uv;
        vv += BoundsX(side) ? moments.uu : moments.vv;
    }
    return FitDirection(uu, uv, vv, nominalAngle);
}

/// Where a rectangle lies along one of its axes.
struct Extent
{
    double center;
    double size;
};

/// What the samples of two opposite sides do not tell stays nominal.
Extent FitExtent(Point2 axis, const SampleMoments& low, const SampleMoments& high, Point2 nominalCenter,
                 double nominalSize)
{
    const double lowEnd = axis.Dot(low.centroid), highEnd = axis.Dot(high.centroid);
    if (low.count > 0 && high.count > 0)
        return {(lowEnd + highEnd) / 2, highEnd - lowEnd};
    if (low.count > 0)
        return {lowEnd + nominalSize / 2, nominalSize};
    if (high.count > 0)
        return {highEnd - nominalSize / 2, nominalSize};
    return {axis.Dot(nominalCenter), nominalSize};
}

} // namespace

ERectangleGauge::ERectangleGauge() : FittingGaugeOf(kSides.size(), kMinNumFitSamples) {}

std::unique_ptr<EShape> ERectangleGauge::Duplicate() const
{
    return std::make_unique<ERectangleGauge>(*this);
}

// Measuring

int ERectangleGauge::GetNumEdgeSamples(int side) const
{
    return IsEdgeActive(side) ? CountPositions(BoundsX(side) ? GetSizeY() : GetSizeX()) : 0;
}

void ERectangleGauge::Measure(const EROIBW8* roi)
{
    if (!Locate(m_selectedSample))
        m_selectedSample = 0;
    FittingGaugeOf::Measure(roi);
    UpdateTransform();
}

void ERectangleGauge::PlaceSearchSegment(SamplePlace place, ELine& segment) const
{
    segment.SetCenter(GetEdge(m_geometry, place.edge).GetPoint(place.GetFraction()));
    segment.SetAngleRadians(EFrame::FoldAngle(m_geometry.GetAngleRadians()) + place.edge * kQuarterTurn);
}

bool ERectangleGauge::Fit()
{
    const auto momentsOf = [this](Side side) { return SampleMoments(GetSamplesOfEdge(side)); };
    const std::array sides{momentsOf(Side_x), momentsOf(Side_y), momentsOf(Side_X), momentsOf(Side_Y)};
    const auto lacksSamples = [&](Side side) {
        return IsEdgeActive(side) && sides[side].count < m_baseGauge.m_impl.GetMinNumFitSamples(side);
    };
    if (GetNumValidSamples() < kMinNumSamplesInAll || std::any_of(kSides.begin(), kSides.end(), lacksSamples))
        return false;

    const float nominalAngle = m_geometry.GetAngleRadians();
    const double angle = m_knownAngle ? nominalAngle : FitCommonDirection(sides, nominalAngle);
    const Point2 axisX = Point2::Direction(angle), axisY = axisX.Normal();
    const Extent alongX = FitExtent(axisX, sides[Side_x], sides[Side_X], m_geometry, GetSizeX());
    const Extent alongY = FitExtent(axisY, sides[Side_y], sides[Side_Y], m_geometry, GetSizeY());

    m_measured.SetCenter((axisX * alongX.center + axisY * alongY.center).ToPoint());
    m_measured.SetSize(static_cast<float>(alongX.size), static_cast<float>(alongY.size));
    m_measured.SetAngleRadians(static_cast<float>(angle));

    for (const Side side : kSides)
    {
        const Point2 middle = GetPointOnSide(m_measured, side, 0), inwards = GetInwardDirection(m_measured, side);
        for (SampledPoint& sample : GetSamplesOfEdge(side))
            if (sample.valid)
                sample.SetSignedDistance(inwards.Dot(middle - sample.point));
    }
    return true;
}

void ERectangleGauge::Serialize(ESerializer& serializer, int version, bool daughters)
{
    SerializeGauge(serializer, version, daughters);
    if (version >= kFirstModelWithGaugeVersions)
        serializer.Serialize(m_activeEdges, "m_un32ActiveEdges");
    if (version >= kFirstModelWithInnerFiltering)
        serializer.Serialize(m_innerFilteringThreshold, "m_f32InnerFilteringThreshold");
    else if (serializer.IsReading())
        m_innerFilteringThreshold = kNoInnerFiltering;
}

// Handles

EPoint ERectangleGauge::GetToleranceVector(int side) const
{
    return (GetInwardDirection(m_geometry, side) * GetTransition(side).GetTolerance()).ToPoint();
}

std::vector<FittingGauge::ToleranceHandle> ERectangleGauge::GetToleranceHandles() const
{
    std::vector<ToleranceHandle> handles;
    for (const Side side : kSides)
        if (IsEdgeActive(side))
        {
            const EPoint middle = GetPointOnSide(m_geometry, side, 0), reach = GetToleranceVector(side);
            handles.push_back({kSideHandles[side].inner, middle + reach});
            handles.push_back({kSideHandles[side].outer, middle - reach});
        }
    return handles;
}

void ERectangleGauge::MoveHandle(EDragHandle handle, const EPoint& position)
{
    for (const Side side : kSides)
        if (handle == kSideHandles[side].inner || handle == kSideHandles[side].outer)
        {
            const float distance = position.Distance(GetEdge(m_geometry, side));
            const float tolerance = std::min(distance, GetHalfSizeAcross(m_geometry, side));
            GetTransition(side).SetTolerances(tolerance, 0);
            if (IsEdgeActive(side))
                SetTolerance(tolerance);
            return;
        }

    ERectangleShape::MoveHandle(handle, position);
    for (const Side side : kSides)
        if (const float limit = GetHalfSizeAcross(m_geometry, side);
            IsEdgeActive(side) && GetTransition(side).GetTolerance() > limit)
            GetTransition(side).SetTolerances(limit, 0);
}

// Drawing

void ERectangleGauge::DrawSearchBand(EDrawAdapter& adapter) const
{
    for (const float inwards : {-1.0f, 1.0f})
    {
        const auto corner = [&](Side sideX, Side sideY) {
            const EPoint nominal = GetPointOnSide(m_geometry, sideX, sideY == Side_y ? -1 : 1);
            return nominal + (GetToleranceVector(sideX) + GetToleranceVector(sideY)) * inwards;
        };
        const std::array corners{corner(Side_x, Side_y), corner(Side_X, Side_y), corner(Side_X, Side_Y),
                                 corner(Side_x, Side_Y)};
        DrawQuadrilateral(adapter, corners);
    }
}

void ERectangleGauge::DrawNominal(EDrawAdapter& adapter)
{
    DrawSearchBand(adapter);
    DrawUnlabeledShape(adapter);
    for (const Side side : kSides)
        if (IsEdgeActive(side))
        {
            const EPoint middle = GetPointOnSide(m_geometry, side, 0), reach = GetToleranceVector(side);
            DrawToleranceMarks(adapter, *this, side, middle - reach, middle + reach);
        }
}

void ERectangleGauge::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode == EDrawingMode_Nominal)
    {
        DrawNominal(adapter);
    }
    else if (mode == EDrawingMode_Actual)
    {
        if (IsActive())
            DrawSides(adapter, GetResult());
        if (ShowsLabel())
            DrawBoxedLabel(adapter, MakeLabel(GetLabeledGeometry()), GetLabeledGeometry());
    }
    else
    {
        DrawSampling(adapter, *this, mode, Cross::Diagonal);
    }
}

} // namespace Veltrane::Ambrix
