#include "blob/coded/internal/RunUnionFind.h"

namespace Veltrane::Ambrix
{

RunUnionFind::RunUnionFind(const RunTable& table) : m_table(table)
{
    m_links.Resize(table.GetRunCount());
    m_ranks.Resize(table.GetRunCount());
    for (uint32_t run = 0; run < table.GetRunCount(); ++run)
        m_links[run].component = run;
}

void RunUnionFind::Union(uint32_t first, uint32_t second)
{
    Union({m_links.data()}, m_ranks.data(), first, second);
}

inline void RunUnionFind::Union(Parents parents, uint8_t* ranks, uint32_t first, uint32_t second)
{
    uint32_t root = Find(parents, first), other = Find(parents, second);
    if (root == other)
        return;
    if (ranks[root] < ranks[other])
        std::swap(root, other);
    parents[other] = root;
    if (ranks[root] == ranks[other])
        ++ranks[root];
}

inline uint32_t RunUnionFind::Find(Parents parents, uint32_t run)
{
    uint32_t parent = parents[run];
    while (parents[parent] != parent)
        parent = parents[parent];
    return parents[run] = parent;
}

void RunUnionFind::JoinRows(bool eightConnected)
{
    const std::span<const ERun> runs = m_table.GetRuns();
    if (runs.empty())
        return;
    for (int row = runs.front().row + 1; row <= runs.back().row; ++row)
        JoinWithRowAbove(row, eightConnected ? 1 : 0);
}

void RunUnionFind::JoinWithRowAbove(int row, int reach)
{
    // Local pointers: the ranks are bytes, and a store through them would otherwise make the compiler reload every
    // array's address in the loop.
    const ERun* runs = m_table.GetRuns().data();
    const Parents parents{m_links.data()};
    uint8_t* ranks = m_ranks.data();
    const uint32_t rowStart = m_table.GetFirstRunNumber(row), rowEnd = m_table.GetFirstRunNumber(row + 1);
    for (uint32_t above = m_table.GetFirstRunNumber(row - 1), current = rowStart; above < rowStart && current < rowEnd;)
    {
        const int left = runs[above].start - reach, right = runs[above].end + reach;
        if (runs[current].start <= right && runs[current].end >= left)
        {
            // A run of the lower row is only ever the second of a union, so until its first one it is a root of rank
            // 0 without children: it goes below the other root, whose rank grows if it was 0 too, as Union does.
            if (parents[current] == current)
            {
                const uint32_t root = Find(parents, above);
                parents[current] = root;
                ranks[root] |= ranks[root] == 0;
            }
            else
                Union(parents, ranks, above, current);
        }
        if (runs[current].end < right)
            ++current;
        else
            ++above;
    }
}

void RunUnionFind::JoinBorder()
{
    const int top = m_table.GetYOrigin(), bottom = top + m_table.GetHeight() - 1;
    const int left = m_table.GetXOrigin(), right = left + m_table.GetWidth() - 1;
    UnionBorderRow(top);
    UnionBorderRow(bottom);
    for (int row = top + 1; row < bottom; ++row)
    {
        const std::span<const ERun> runs = m_table.GetRowRuns(row);
        if (!runs.empty() && runs.front().start == left)
            UnionBorder(m_table.GetFirstRunNumber(row));
        if (!runs.empty() && runs.back().end == right)
            UnionBorder(m_table.GetFirstRunNumber(row + 1) - 1);
    }
}

void RunUnionFind::JoinLastRow()
{
    UnionBorderRow(m_table.GetYOrigin() + m_table.GetHeight() - 1);
}

void RunUnionFind::UnionBorderRow(int row)
{
    for (uint32_t run = m_table.GetFirstRunNumber(row); run < m_table.GetFirstRunNumber(row + 1); ++run)
        UnionBorder(run);
}

void RunUnionFind::UnionBorder(uint32_t run)
{
    if (m_firstBorderRun)
        Union(*m_firstBorderRun, run);
    else
        m_firstBorderRun = run;
}

ComponentTable RunUnionFind::BuildComponentTable()
{
    const uint32_t runCount = m_table.GetRunCount();
    const Parents parents{m_links.data()};
    for (uint32_t run = 0; run < runCount; ++run)
        Find(parents, run); // Now every run's parent is its root.

    // The roots are numbered in their order, in the next-run field, which is free until the chains are made.
    uint32_t componentCount = 0;
    for (uint32_t run = 0; run < runCount; ++run)
        if (parents[run] == run)
            m_links[run].nextRun = componentCount++;

    ComponentTable table;
    table.components.Resize(componentCount, {.chainHead = runCount, .runCount = 0});
    for (uint32_t run = 0; run < runCount; ++run)
    {
        // A root before this run already holds its number in the component field.
        const uint32_t root = parents[run];
        const uint32_t number = root < run ? m_links[root].component : m_links[root].nextRun;
        ComponentTable::Component& component = table.components[number];
        m_links[run] = {number, component.chainHead};
        component = {run, component.runCount + 1};
    }
    table.runs = std::move(m_links);
    return table;
}

} // namespace Veltrane::Ambrix
