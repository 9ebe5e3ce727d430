#include "gauging/RoiCompatibleGauges.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{
namespace
{

EPoint GetTotalOrg(const EBaseROI* roi)
{
    CheckNotNull(roi);
    return {static_cast<float>(roi->GetTotalOrgX()), static_cast<float>(roi->GetTotalOrgY())};
}

} // namespace

ERoiCompatiblePointGauge::ERoiCompatiblePointGauge(const EBaseROI* roi) : m_roiOrg(GetTotalOrg(roi)) {}

EPoint ERoiCompatiblePointGauge::GetMeasuredPoint(int index) const
{
    return EPointGauge::GetMeasuredPoint(index) - m_roiOrg;
}

ERoiCompatibleLineGauge::ERoiCompatibleLineGauge(const EBaseROI* roi) : m_roiOrg(GetTotalOrg(roi)) {}

void ERoiCompatibleLineGauge::SetLineFromPoints(const EPoint& org, const EPoint& end)
{
    Edit().SetFromPoints(org + m_roiOrg, end + m_roiOrg);
}

ELine ERoiCompatibleLineGauge::GetMeasuredLine() const
{
    ELine line = ELineGauge::GetMeasuredLine();
    line.SetCenter(line - m_roiOrg);
    return line;
}

} // namespace Veltrane::Ambrix
