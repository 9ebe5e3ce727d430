#include "gauging/internal/SearchSegment.h"

#include "core/Rounding.h"
#include "gauging/ETransition.h"

namespace Veltrane::Ambrix
{
namespace
{

void MoveEnd(const EShape& gauge, ELine& segment, bool isStart, const EPoint& position)
{
    const EPoint otherEnd = isStart ? segment.GetEnd() : segment.GetOrg();
    const auto spanTo = [&](const EPoint& far) {
        isStart ? segment.SetFromPoints(position, far) : segment.SetFromPoints(far, position);
    };
    const auto directionFrom = [&](const EPoint& anchor) { return isStart ? anchor - position : position - anchor; };

    if (gauge.GetDraggingMode() == EDraggingMode_Edges)
        spanTo(otherEnd);
    else if (gauge.IsResizable() && gauge.IsRotatable())
        spanTo(segment.GetCenter() * 2 - position);
    else if (gauge.IsResizable())
        segment.SetLength(directionFrom(otherEnd).Dot(EPoint().Towards(segment.GetAngleRadians(), 1)));
    else if (gauge.IsRotatable())
        segment.SetAngleRadians(directionFrom(segment).Angle());
}

} // namespace

DeviceSegment FloorToPixels(const EShape& gauge, const ELine& segment)
{
    const EShape& mother = gauge.GetMotherSystem();
    const EPoint start = mother.LocalToSensor(segment.GetOrg()), end = mother.LocalToSensor(segment.GetEnd());
    return {FloorToInt(start.X), FloorToInt(start.Y), FloorToInt(end.X), FloorToInt(end.Y)};
}

DeviceSegment RoundToPixels(const EShape& gauge, const ELine& segment)
{
    const EShape& mother = gauge.GetMotherSystem();
    const EPoint start = mother.LocalToSensor(segment.GetOrg()), end = mother.LocalToSensor(segment.GetEnd());
    return {RoundToNearest(start.X), RoundToNearest(start.Y), RoundToNearest(end.X), RoundToNearest(end.Y)};
}

bool HasEndHandles(const EShape& gauge)
{
    return gauge.GetDraggingMode() == EDraggingMode_Edges || gauge.IsRotatable() || gauge.IsResizable();
}

std::vector<ShapeHandle> GetSegmentHandles(const EShape& gauge, const ELine& segment, bool hvConstraint)
{
    const EShape& mother = gauge.GetMotherSystem();
    std::vector<ShapeHandle> handles;
    if (HasEndHandles(gauge))
    {
        DevicePoint start = mother.LocalToDisplay(segment.GetOrg()), end = mother.LocalToDisplay(segment.GetEnd());
        if (hvConstraint)
            ETransition::ApplyHVConstraint(start.x, start.y, end.x, end.y);
        handles = {{EDragHandle_Org, start}, {EDragHandle_End, end}};
    }
    handles.push_back({EDragHandle_Center, mother.LocalToDisplay(segment)});
    return handles;
}

void MoveSegmentHandle(const EShape& gauge, ELine& segment, EDragHandle handle, const EPoint& position)
{
    if (handle == EDragHandle_Center)
        segment.SetCenter(position);
    else if (handle == EDragHandle_Org || handle == EDragHandle_End)
        MoveEnd(gauge, segment, handle == EDragHandle_Org, position);
}

} // namespace Veltrane::Ambrix
