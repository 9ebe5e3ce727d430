#include "shapes/Shapes.h"
#include "shapes/internal/ShapeRegistry.h"

namespace Veltrane::Ambrix
{

extern "C" const bool kAmbrixPlainShapes = RegisterShapeClasses({
    {EShapeType_PointShape, MakeShape<EPointShape>},
    {EShapeType_LineShape, MakeShape<ELineShape>},
    {EShapeType_CircleShape, MakeShape<ECircleShape>},
    {EShapeType_WedgeShape, MakeShape<EWedgeShape>},
    {EShapeType_RectangleShape, MakeShape<ERectangleShape>},
    {EShapeType_FrameShape, MakeShape<EFrameShape>},
});

} // namespace Veltrane::Ambrix
