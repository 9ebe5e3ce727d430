#pragma once

#include "tools/gauging/gauges/GaugePages.h"
#include "tools/gauging/gauges/PkvEGaugeDlg.h"
#include "tools/gauging/gauges/PkvEGaugeFrame.h"

// The classes of the five gauge windows. Each kind's description makes all the difference; the classes only name it.

namespace Veltrane::TalvekStudio
{

class PkvEGaugePointSheet final : public PkvEGaugeSheet
{
public:
    explicit PkvEGaugePointSheet(PkvEGaugeFrame& frame)
        : PkvEGaugeSheet(frame, DescribeGauge(ShapeItemKind::PointGauge))
    {
    }

    /// The text of the Results page's tab.
    void SetResultsCaption(const wxString& text) { ResultsPage().SetTitle(text); }
};

class PkvEGaugeLineSheet final : public PkvEGaugeSheet
{
public:
    explicit PkvEGaugeLineSheet(PkvEGaugeFrame& frame) : PkvEGaugeSheet(frame, DescribeGauge(ShapeItemKind::LineGauge))
    {
    }
};

class PkvEGaugeCircleSheet final : public PkvEGaugeSheet
{
public:
    explicit PkvEGaugeCircleSheet(PkvEGaugeFrame& frame)
        : PkvEGaugeSheet(frame, DescribeGauge(ShapeItemKind::CircleGauge))
    {
    }
};

class PkvEGaugeRectangleSheet final : public PkvEGaugeSheet
{
public:
    explicit PkvEGaugeRectangleSheet(PkvEGaugeFrame& frame)
        : PkvEGaugeSheet(frame, DescribeGauge(ShapeItemKind::RectangleGauge))
    {
    }
};

class PkvEGaugeWedgeSheet final : public PkvEGaugeSheet
{
public:
    explicit PkvEGaugeWedgeSheet(PkvEGaugeFrame& frame)
        : PkvEGaugeSheet(frame, DescribeGauge(ShapeItemKind::WedgeGauge))
    {
    }
};

// clang-format off
class PkvEGaugePointPositionPage final : public GaugePositionPage { using GaugePositionPage::GaugePositionPage; };
class PkvEGaugeLinePositionPage final : public GaugePositionPage { using GaugePositionPage::GaugePositionPage; };
class PkvEGaugeCirclePositionPage final : public GaugePositionPage { using GaugePositionPage::GaugePositionPage; };
class PkvEGaugeRectanglePositionPage final : public GaugePositionPage { using GaugePositionPage::GaugePositionPage; };
class PkvEGaugeWedgePositionPage final : public GaugePositionPage { using GaugePositionPage::GaugePositionPage; };

class PkvEGaugePointParametersPage final : public GaugeMeasurementPage { using GaugeMeasurementPage::GaugeMeasurementPage; };
class PkvEGaugeLineParametersPage final : public GaugeMeasurementPage { using GaugeMeasurementPage::GaugeMeasurementPage; };
class PkvEGaugeCircleParametersPage final : public GaugeMeasurementPage { using GaugeMeasurementPage::GaugeMeasurementPage; };
class PkvEGaugeRectangleParametersPage final : public GaugeMeasurementPage { using GaugeMeasurementPage::GaugeMeasurementPage; };
class PkvEGaugeWedgeParametersPage final : public GaugeMeasurementPage { using GaugeMeasurementPage::GaugeMeasurementPage; };

class PkvEGaugeLineFittingPage final : public GaugeFittingPage { using GaugeFittingPage::GaugeFittingPage; };
class PkvEGaugeCircleFittingPage final : public GaugeFittingPage { using GaugeFittingPage::GaugeFittingPage; };
class PkvEGaugeRectangleFittingPage final : public GaugeFittingPage { using GaugeFittingPage::GaugeFittingPage; };
class PkvEGaugeWedgeFittingPage final : public GaugeFittingPage { using GaugeFittingPage::GaugeFittingPage; };

class PkvEGaugePointResultsPage final : public GaugeResultsPage { using GaugeResultsPage::GaugeResultsPage; };
class PkvEGaugeLineResultsPage final : public GaugeResultsPage { using GaugeResultsPage::GaugeResultsPage; };
class PkvEGaugeCircleResultsPage final : public GaugeResultsPage { using GaugeResultsPage::GaugeResultsPage; };
class PkvEGaugeRectangleResultsPage final : public GaugeResultsPage { using GaugeResultsPage::GaugeResultsPage; };
class PkvEGaugeWedgeResultsPage final : public GaugeResultsPage { using GaugeResultsPage::GaugeResultsPage; };

class PkvEGaugePointDlg final : public PkvEGaugeDlg { using PkvEGaugeDlg::PkvEGaugeDlg; };
class PkvEGaugeLineDlg final : public PkvEGaugeDlg { using PkvEGaugeDlg::PkvEGaugeDlg; };
class PkvEGaugeCircleDlg final : public PkvEGaugeDlg { using PkvEGaugeDlg::PkvEGaugeDlg; };
class PkvEGaugeRectangleDlg final : public PkvEGaugeDlg { using PkvEGaugeDlg::PkvEGaugeDlg; };
class PkvEGaugeWedgeDlg final : public PkvEGaugeDlg { using PkvEGaugeDlg::PkvEGaugeDlg; };
// clang-format on

class PkvEGaugePointFrame final : public PkvEGaugeFrame
{
public:
    explicit PkvEGaugePointFrame(const WindowSite& site);
};

class PkvEGaugeLineFrame final : public PkvEGaugeFrame
{
public:
    explicit PkvEGaugeLineFrame(const WindowSite& site);
};

class PkvEGaugeCircleFrame final : public PkvEGaugeFrame
{
public:
    explicit PkvEGaugeCircleFrame(const WindowSite& site);
};

class PkvEGaugeRectangleFrame final : public PkvEGaugeFrame
{
public:
    explicit PkvEGaugeRectangleFrame(const WindowSite& site);
};

class PkvEGaugeWedgeFrame final : public PkvEGaugeFrame
{
public:
    explicit PkvEGaugeWedgeFrame(const WindowSite& site);
};

} // namespace Veltrane::TalvekStudio
