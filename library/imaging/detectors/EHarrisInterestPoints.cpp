#include "imaging/detectors/EHarrisInterestPoints.h"

#include "core/Zarn.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

const CornerRecord& EHarrisInterestPoints::GetPoint(int index) const
{
    CheckRange(index, 0, GetPointCount() - 1, EError_Parameter1OutOfRange);
    return m_points[index];
}

float EHarrisInterestPoints::GetGradientOrientation(int index) const
{
    return Zarn::FromRadians(GetPoint(index).GradientAngle);
}

void EHarrisInterestPoints::Draw(EDrawAdapter* adapter, float zoomX, float zoomY, float panX, float panY) const
{
    const ViewTransform view(zoomX, zoomY, panX + static_cast<float>(m_originX), panY + static_cast<float>(m_originY));
    std::vector<DeviceSegment> segments;
    for (const CornerRecord& point : m_points)
        EDrawAdapter::AddCrossSegments(segments, point.X, point.Y, view);
    CheckNotNull(adapter).DrawSegments(segments);
}

void EHarrisInterestPoints::Draw(EDrawAdapter* adapter, int index, float zoomX, float zoomY, float panX,
                                 float panY) const
{
    CheckRange(index, 0, GetPointCount() - 1, EError_Parameter2OutOfRange);
    ViewTransform view(zoomX, zoomY, panX + static_cast<float>(m_originX), panY + static_cast<float>(m_originY));
    view.zoomY = zoomY;
    CheckNotNull(adapter).DrawCross(m_points[index].X, m_points[index].Y, view);
}

} // namespace Veltrane::Ambrix
