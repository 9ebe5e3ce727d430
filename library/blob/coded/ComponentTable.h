#pragma once

#include "core/PodArray.h"
#include "imaging/detectors/RunTable.h"

namespace Veltrane::Ambrix
{

/// The connected components of a table of runs. Each is a chain of its runs, from the last in raster order back to the
/// first, which ends with the number of runs in the table.
struct ComponentTable
{
    /// The last run of a component, and how many it has.
    struct Component
    {
        uint32_t chainHead;
        uint32_t runCount;
    };

    /// The component of a run, and the run before it in the chain.
    struct Link
    {
        uint32_t component;
        uint32_t nextRun;
    };

    PodArray<Component> components;
    PodArray<Link> runs;
};

/// The runs of one component, from the last in raster order back to the first.
class RunChain
{
public:
    /// Walks the chain; it is at the end when its number is that of the runs in the table.
    struct Iterator
    {
        const ERun* runs;
        const ComponentTable::Link* links;
        uint32_t number;

        const ERun& operator*() const { return runs[number]; }
        void operator++() { number = links[number].nextRun; }
        bool operator==(uint32_t endMarker) const { return number == endMarker; }
    };

    /// The runs must be those that the table was made from.
    RunChain(const RunTable& runs, const ComponentTable& table, uint32_t component)
        : m_head{runs.GetRuns().data(), table.runs.data(), table.components[component].chainHead},
          m_endMarker(runs.GetRunCount())
    {
    }

    Iterator begin() const { return m_head; }
    uint32_t end() const { return m_endMarker; }

    /// A copy of the runs, from the first to the last.
    std::vector<ERun> InRasterOrder() const;

private:
    Iterator m_head;
    uint32_t m_endMarker;
};

} // namespace Veltrane::Ambrix
