#include "tools/gauging/GaugingTools.h"

#include "tools/gauging/calibration/CalibrationViewTool.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/gauges/GaugeWindows.h"

namespace Veltrane::TalvekStudio
{

void RegisterGaugingTools(WindowTable& table)
{
    table.Add<PkvEInspectFrame>(WindowKind::WorldShape);
    AddViewTool<CalibrationViewTool>(table, ViewToolKind::Calibration);
    RegisterGaugeWindows(table);
}

} // namespace Veltrane::TalvekStudio
