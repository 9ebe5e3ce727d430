#include "shapes/EShape.h"
#include "tools/gauging/PkvEGaugeAbstract.h"
#include "tools/gauging/PkvEShapeAbstract.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"

namespace Veltrane::TalvekStudio
{

using Ambrix::EShape;

namespace
{

PkvEInspectFrame* InspectFrameOf(StudioWindow& world)
{
    return dynamic_cast<PkvEInspectFrame*>(&world);
}

} // namespace

void PkvEGaugeAbstract::AttachToWorldShape(StudioWindow& world)
{
    AttachTo(InspectFrameOf(world));
}

void PkvEGaugeAbstract::AdoptShape(EShape& shape, StudioWindow& world, bool isNew)
{
    SetShape(&shape);
    SetInspectFrame(InspectFrameOf(world));
    if (isNew)
        SetInteractivity(1, 1, 1, 1, 1, 1);
    else
        SetInteractivity(1, shape.IsDragable(), shape.IsResizable(), shape.IsRotatable(), 1, shape.GetDraggingMode());
    PlaceOnImage(isNew);
    Reprocess(0);
}

void PkvEGaugeAbstract::OnWorldShapeClosing(StudioWindow& world)
{
    OnInspectFrameClosed(InspectFrameOf(world));
}

void PkvEShapeAbstract::AttachToWorldShape(StudioWindow& world)
{
    AttachTo(InspectFrameOf(world));
}

void PkvEShapeAbstract::AdoptShape(EShape& shape, StudioWindow& world, bool isNew)
{
    SetShape(&shape);
    SetInspectFrame(InspectFrameOf(world));
    PlaceOnImage(isNew);
}

void PkvEShapeAbstract::OnWorldShapeClosing(StudioWindow& world)
{
    OnInspectFrameClosed(InspectFrameOf(world));
}

} // namespace Veltrane::TalvekStudio
