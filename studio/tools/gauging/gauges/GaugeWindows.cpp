#include "tools/gauging/gauges/GaugeWindows.h"

#include "tools/gauging/gauges/GaugeClasses.h"
#include "tools/gauging/gauges/PkvEFrameShapeFrame.h"

namespace Veltrane::TalvekStudio
{

void RegisterGaugeWindows(WindowTable& table)
{
    table.Add<PkvEGaugePointFrame>(WindowKind::PointGauge);
    table.Add<PkvEGaugeLineFrame>(WindowKind::LineGauge);
    table.Add<PkvEGaugeCircleFrame>(WindowKind::CircleGauge);
    table.Add<PkvEGaugeRectangleFrame>(WindowKind::RectangleGauge);
    table.Add<PkvEGaugeWedgeFrame>(WindowKind::WedgeGauge);
    table.Add<PkvEFrameShapeFrame>(WindowKind::FrameShape);
}

} // namespace Veltrane::TalvekStudio
