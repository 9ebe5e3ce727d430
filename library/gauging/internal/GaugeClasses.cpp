#include "gauging/Gauging.h"
#include "shapes/internal/ShapeRegistry.h"

namespace Veltrane::Ambrix
{

extern "C" const bool kAmbrixGauges = RegisterShapeClasses({
    {EShapeType_PointGauge, MakeShape<EPointGauge>},
    {EShapeType_LineGauge, MakeShape<ELineGauge>},
    {EShapeType_CircleGauge, MakeShape<ECircleGauge>},
    {EShapeType_RectangleGauge, MakeShape<ERectangleGauge>},
    {EShapeType_WedgeGauge, MakeShape<EWedgeGauge>},
    {EShapeType_PointGauge2, MakeShape<PointGauge2>},
});

} // namespace Veltrane::Ambrix
