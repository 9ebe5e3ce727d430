#pragma once

#include "gauging/ELineGauge.h"
#include "gauging/EPointGauge.h"

// Gauges that are placed and read relative to a ROI, as it lay when they were made. The members declared here take and
// give the ROI's coordinates; all others keep those of its top image. The constructors throw EError_NullPointer, and
// EError_NoImageAncestor for a ROI that is not attached.

namespace Veltrane::Ambrix
{

/// A point gauge whose centre and results are in the coordinates of a ROI.
class ERoiCompatiblePointGauge : public EPointGauge
{
public:
    explicit ERoiCompatiblePointGauge(const EBaseROI* roi);

    void SetCenter(const EPoint& center) override { EPointGauge::SetCenter(center + m_roiOrg); }

    /// Throws as EPointGauge::GetMeasuredPoint does.
    EPoint GetMeasuredPoint(int index = ETransition::kSelected) const;

private:
    EPoint m_roiOrg;
};

/// A line gauge whose ends and measured line are in the coordinates of a ROI.
class ERoiCompatibleLineGauge : public ELineGauge
{
public:
    explicit ERoiCompatibleLineGauge(const EBaseROI* roi);

    /// Places the nominal line between two points.
    void SetLineFromPoints(const EPoint& org, const EPoint& end);

    /// The nominal line if there is no measurement.
    ELine GetMeasuredLine() const;

private:
    EPoint m_roiOrg;
};

} // namespace Veltrane::Ambrix
