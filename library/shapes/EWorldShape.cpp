#include "shapes/EWorldShape.h"

#include "core/Locks.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kFirstFileVersionWithShapePart = 2;
constexpr int kVersionWithView = 2;
constexpr int kFirstVersionWithAxes = 4;

float GridValue(float first, float last, int numCells, int64_t index)
{
    return numCells == 0 ? first : first + static_cast<float>(index) * ((last - first) / static_cast<float>(numCells));
}

} // namespace

EWorldShape::Display& EWorldShape::Display::operator=(const Display& other)
{
    if (this != &other)
        view = {};
    return *this;
}

EWorldShape& EWorldShape::GetDefault()
{
    // Never destroyed, so that static shapes may come and go in any order.
    static EWorldShape& world = *new EWorldShape;
    return world;
}

std::unique_ptr<EShape> EWorldShape::Duplicate() const
{
    return std::make_unique<EWorldShape>(*this);
}

void EWorldShape::GetFilter(uint32_t& mask, uint32_t& value) const
{
    const std::lock_guard lock(GetShapesCriticalSection());
    mask = m_display.filterMask;
    value = m_display.filterValue;
}

void EWorldShape::SetFilter(uint32_t mask, uint32_t value)
{
    const std::lock_guard lock(GetShapesCriticalSection());
    m_display.filterMask = mask;
    m_display.filterValue = value;
}

void EWorldShape::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode != EDrawingMode_Nominal)
        return;

    const auto drawAxis = [&](const EPoint& start, const EPoint& end) {
        const DevicePoint from = LocalToDisplay(start), to = LocalToDisplay(end);
        adapter.DrawLine(from.x, from.y, to.x, to.y);
    };
    drawAxis(m_axes.GetStartX(), m_axes.GetEndX());
    drawAxis(m_axes.GetStartY(), m_axes.GetEndY());
    if (ShowsLabel())
    {
        const DevicePoint origin = LocalToDisplay({});
        adapter.DrawText(FormatLabel("%s", GetName().c_str()), origin.x, origin.y, kBlackColor);
    }
}

void EWorldShape::DrawCrossGrid(EDrawAdapter* adapter, float x0, float x1, float y0, float y1, int numCellsX,
                                int numCellsY) const
{
    constexpr int kArm = 4;
    CheckNotNull(adapter);
    for (int64_t i = 0; i <= numCellsX; ++i)
        for (int64_t j = 0; j <= numCellsY; ++j)
        {
            const auto [x, y] = LocalToDisplay({GridValue(x0, x1, numCellsX, i), GridValue(y0, y1, numCellsY, j)});
            adapter->DrawLine(x - kArm, y, x + kArm + 1, y);
            adapter->DrawLine(x, y - kArm, x, y + kArm + 1);
        }
}

void EWorldShape::Serialize(ESerializer& serializer, int version, bool daughters)
{
    const int recordVersion = SerializeShapeVersion(serializer);
    m_geometry.Serialize(serializer, version);
    if (version >= kFirstFileVersionWithShapePart)
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): the version and the geometry are done above, in their place
        EShape::Serialize(serializer, version, daughters);
    if (recordVersion == kVersionWithView)
        for (const char* label : {"m_f32ZoomX", "m_f32ZoomY", "m_f32PanX", "m_f32PanY"})
        {
            float ignored = 0;
            serializer.Serialize(ignored, label);
        }
    if (recordVersion >= kFirstVersionWithAxes)
        m_axes.Serialize(serializer);
    if (serializer.IsReading())
        m_display.view = {};
}

} // namespace Veltrane::Ambrix
