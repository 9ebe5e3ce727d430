#include "blob/coded/EObject.h"

#include "blob/coded/ELayer.h"
#include "blob/internal/OutOfMemory.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{
namespace
{

/// Fills a table with what the runs leave free. They are in raster order, and each row of the table has some.
void ComplementRows(RunTable& table, std::span<const ERun> runs)
{
    const int left = table.GetXOrigin(), right = left + table.GetWidth() - 1;
    std::vector<RunSpan> gaps;
    for (auto run = runs.begin(); run != runs.end();)
    {
        const int row = run->row;
        int x = left;
        for (gaps.clear(); run != runs.end() && run->row == row; ++run)
        {
            if (x < run->start)
                gaps.push_back({x, run->start - 1});
            x = run->end + 1;
        }
        if (x <= right)
            gaps.push_back({x, right});
        table.SetRowRuns(row, gaps);
    }
}

} // namespace

/// The rest of an object's bounding box. What reaches the sides of the box is the outside; all else are holes.
struct EObject::HoleLayer
{
    ELayer layer;
    std::vector<EHole> holes;

    explicit HoleLayer(const EObject& object) : layer(object)
    {
        ComplementRows(layer, object.Runs().InRasterOrder());
        layer.Label();
        layer.ForEachInnerComponent([this](uint32_t component) { holes.emplace_back(layer, component); });
    }
};

EObject::EObject(const ELayer& layer, uint32_t component) : ECodedElement(layer, component) {}

EObject::EObject(EObject&&) noexcept = default;
EObject::~EObject() = default;

std::span<const EHole> EObject::Holes() const
{
    if (!m_holeLayer)
        m_holeLayer = TellingMemoryOut([this] { return std::make_unique<HoleLayer>(*this); });
    return m_holeLayer->holes;
}

const EHole* EObject::GetHole(uint32_t index) const
{
    Check(index < GetHoleCount(), EError_Parameter1OutOfRange);
    return &Holes()[index];
}

} // namespace Veltrane::Ambrix
