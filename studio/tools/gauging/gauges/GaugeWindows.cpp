#include "tools/gauging/gauges/GaugeWindows.h"

#include "tools/gauging/gauges/GaugeClasses.h"

namespace Veltrane::TalvekStudio
{

void RegisterGaugeWindows(WindowTable& table)
{
    table.Add<PkvEGaugePointFrame>(WindowKind::PointGauge);
    table.Add<PkvEGaugeLineFrame>(WindowKind::LineGauge);
    table.Add<PkvEGaugeCircleFrame>(WindowKind::CircleGauge);
    table.Add<PkvEGaugeRectangleFrame>(WindowKind::RectangleGauge);
    table.Add<PkvEGaugeWedgeFrame>(WindowKind::WedgeGauge);
}

} // namespace Veltrane::TalvekStudio
