#pragma once

#include "blob/coded/ComponentTable.h"

#include <optional>

namespace Veltrane::Ambrix
{

/// Joins the runs of a table into components. The order of the unions decides which run stands for a component, and
/// with that the numbers of the components.
class RunUnionFind
{
public:
    explicit RunUnionFind(const RunTable& table);

    /// Joins the runs of consecutive rows that share a column or, if eight-connected, meet at a corner.
    void JoinRows(bool eightConnected);

    /// Joins the runs on any side of the table's rectangle.
    void JoinBorder();
    void JoinLastRow();

    /// One of the runs that JoinBorder or JoinLastRow found.
    std::optional<uint32_t> GetFirstBorderRun() const { return m_firstBorderRun; }

    /// Once: the table takes the memory of the sets.
    ComponentTable BuildComponentTable();

private:
    void JoinWithRowAbove(int row, int reach);
    void UnionBorderRow(int row);
    void UnionBorder(uint32_t run);
    /// The parent of each run, in the component field of the run's link, so that the table can be built in its place.
    struct Parents
    {
        ComponentTable::Link* links;

        uint32_t& operator[](uint32_t run) const { return links[run].component; }
    };

    void Union(uint32_t first, uint32_t second);
    static void Union(Parents parents, uint8_t* ranks, uint32_t first, uint32_t second);

    /// The root of a run's set, which then becomes its parent.
    static uint32_t Find(Parents parents, uint32_t run);

    const RunTable& m_table;
    PodArray<ComponentTable::Link> m_links; ///< One for each run of the table. A root is its own parent.
    PodArray<uint8_t> m_ranks;
    std::optional<uint32_t> m_firstBorderRun;
};

} // namespace Veltrane::Ambrix
