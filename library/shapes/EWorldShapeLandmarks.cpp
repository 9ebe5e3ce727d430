// How a world shape shows its landmarks, and lets the user pick and move one.

#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "shapes/EWorldShape.h"

namespace Veltrane::Ambrix
{
namespace
{

ShapeHandle HandleOf(const EWorldShape& world, int landmark)
{
    return {EDragHandle_Center, world.SensorToDisplay(world.GetWorld().GetLandmark(landmark).SensorPoint),
            ShapeHandle::Mark::Square};
}

} // namespace

void EWorldShape::RemoveLandmark(int index)
{
    m_geometry.RemoveLandmark(index);
    m_selectedLandmark = ELandmark::IndexAfterRemoval(m_selectedLandmark, index);
}

void EWorldShape::EmptyLandmarks()
{
    m_geometry.EmptyLandmarks();
    m_selectedLandmark = ELandmark::kNone;
}

int EWorldShape::AutoCalibrateLandmarks(bool includeQuadratic)
{
    return m_geometry.AutoCalibrateLandmarks(includeQuadratic);
}

int EWorldShape::AutoCalibrateDotGrid(const EROIBW8* image, float pitchX, float pitchY, bool includeQuadratic)
{
    m_selectedLandmark = ELandmark::kNone;
    return m_geometry.AutoCalibrateDotGrid(image, pitchX, pitchY, includeQuadratic);
}

void EWorldShape::DrawLandmarks(EDrawAdapter* adapter) const
{
    constexpr int kArm = 8;
    CheckNotNull(adapter);
    for (int index = 0; index < GetNumLandmarks(); ++index)
    {
        const ShapeHandle handle = HandleOf(*this, index);
        const auto [x, y] = handle.position;
        adapter->DrawLine(x - kArm, y, x + kArm, y, kBlackColor);
        adapter->DrawLine(x, y - kArm, x, y + kArm, kBlackColor);
        handle.Draw(*adapter);
    }
}

void EWorldShape::DrawLandmarkLinks(EDrawAdapter* adapter) const
{
    CheckNotNull(adapter);
    const int origin = m_geometry.GetGridOriginLandmark();
    if (origin == ELandmark::kNone || m_geometry.GetNumIndexedLandmarks() < 2)
        return;

    // Depth first, on a stack of its own: the path may run through every dot.
    std::vector<bool> isVisited(GetNumLandmarks());
    std::vector<std::pair<int, int>> pendingLinks;
    const auto visit = [&](int landmark) {
        const auto& neighbours = m_geometry.GetLandmark(landmark).Neighbours;
        isVisited[landmark] = true;
        for (auto neighbour = neighbours.rbegin(); neighbour != neighbours.rend(); ++neighbour)
            if (*neighbour != ELandmark::kNone)
                pendingLinks.emplace_back(landmark, *neighbour);
    };

    visit(origin);
    while (!pendingLinks.empty())
    {
        const auto [from, to] = pendingLinks.back();
        pendingLinks.pop_back();
        const DevicePoint start = HandleOf(*this, from).position, end = HandleOf(*this, to).position;
        adapter->DrawLine(start.x, start.y, end.x, end.y);
        if (!isVisited[to])
            visit(to);
    }
}

void EWorldShape::HitTestLandmarks()
{
    m_selectedLandmark = ELandmark::kNone;
    for (int index = 0; index < GetNumLandmarks() && m_selectedLandmark == ELandmark::kNone; ++index)
        if (HandleOf(*this, index).IsUnder(GetHitTestCursor()))
            m_selectedLandmark = index;
}

void EWorldShape::MoveSelectedLandmark(int x, int y)
{
    if (m_selectedLandmark != ELandmark::kNone)
        m_geometry.GetLandmark(m_selectedLandmark).SensorPoint = DisplayToSensor(x, y);
}

} // namespace Veltrane::Ambrix
