#pragma once

#include "gauging/ELineGauge.h"
#include "gauging/EPointGauge.h"

// Gauges that are placed and read relative to a ROI, as it lay when they were made. The members declared here take and
// give the ROI's coordinates; all others keep those of its top image. The constructors throw EError_NoImageAncestor.

namespace Veltrane::Ambrix
{

class ERoiCompatiblePointGauge : public EPointGauge
{
public:
    explicit ERoiCompatiblePointGauge(const EBaseROI* roi);

    void SetCenter(const EPoint& center) override { EPointGauge::SetCenter(center + m_roiOrg); }
    EPoint GetMeasuredPoint(int index = ETransition::kSelected) const;

private:
    EPoint m_roiOrg;
};

class ERoiCompatibleLineGauge : public ELineGauge
{
public:
    explicit ERoiCompatibleLineGauge(const EBaseROI* roi);

    void SetLineFromPoints(const EPoint& org, const EPoint& end);
    ELine GetMeasuredLine() const;

private:
    EPoint m_roiOrg;
};

} // namespace Veltrane::Ambrix
