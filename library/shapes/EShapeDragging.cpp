// Grabbing and dragging handles, and the search for the nearest shape.

#include "shapes/EShape.h"

#include <atomic>

namespace Veltrane::Ambrix
{
namespace
{

struct HitTestState
{
    DevicePoint cursor;
    EDragHandle handle = EDragHandle_None;
    float nearestDistance = FLT_MAX;

    // Atomic because a shape that is destroyed, on any thread, takes itself out.
    std::atomic<EShape*> dragged = nullptr;
    std::atomic<EShape*> nearest = nullptr;
};

constinit HitTestState state;

} // namespace

void EShape::StartHitTest(int x, int y)
{
    state.cursor = {x, y};
    state.handle = EDragHandle_None;
    state.nearestDistance = FLT_MAX;
    state.dragged = nullptr;
    state.nearest = nullptr;
}

DevicePoint EShape::GetHitTestCursor()
{
    return state.cursor;
}

EDragHandle EShape::GetDraggedHandle()
{
    return state.dragged ? state.handle : EDragHandle_None;
}

EShape* EShape::GetDraggedShape()
{
    return state.dragged;
}

EShape* EShape::GetNearestShape()
{
    return state.nearest;
}

void EShape::ForgetHitTest()
{
    for (std::atomic<EShape*>* shape : {&state.dragged, &state.nearest})
    {
        EShape* expected = this;
        shape->compare_exchange_strong(expected, nullptr);
    }
}

ShapeHandle EShape::MakeHandle(EDragHandle kind, const EPoint& point) const
{
    return {kind, GetMotherSystem().LocalToDisplay(point),
            kind == EDragHandle_Center ? ShapeHandle::Mark::Square : ShapeHandle::Mark::Disc};
}

bool EShape::TryGrab(const ShapeHandle& handle)
{
    if (!handle.IsUnder(state.cursor))
        return false;

    state.handle = handle.kind;
    state.dragged = this;
    return true;
}

bool EShape::HitTest(bool daughters)
{
    UpdateTransform();
    if (IsDragable() && PassesWorldFilter())
        for (const ShapeHandle& handle : GetHandles())
            if (TryGrab(handle))
                return true;
    return HitTestDaughters(daughters);
}

bool EShape::HitTestDaughters(bool daughters)
{
    if (daughters)
        for (EShape* daughter : GetDaughters())
            if (daughter->HitTest(true))
                return true;
    return false;
}

void EShape::Drag(int x, int y)
{
    if (!IsDragable())
        return;

    UpdateTransform();
    const EPoint position = GetMotherSystem().DisplayToLocal(x, y);
    if (position.IsFinite())
        MoveHandle(GetDraggedHandle(), position);
    InvalidateTransforms();
}

void EShape::OfferAsNearest()
{
    if (!IsSelectable() || !PassesWorldFilter())
        return;

    const float distance = GetDistanceToOutline(DisplayToLocal(state.cursor.x, state.cursor.y));
    if (distance < state.nearestDistance)
    {
        state.nearestDistance = distance;
        state.nearest = this;
    }
}

void EShape::SearchNearest()
{
    UpdateTransform();
    OfferAsNearest();
    SearchNearestInDaughters();
}

void EShape::SearchNearestInDaughters()
{
    for (EShape* daughter : GetDaughters())
        daughter->SearchNearest();
}

} // namespace Veltrane::Ambrix
