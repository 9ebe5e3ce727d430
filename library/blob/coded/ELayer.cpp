#include "blob/coded/ELayer.h"

#include "blob/coded/internal/LayerFeatureCache.h"
#include "blob/coded/internal/RunUnionFind.h"
#include "blob/internal/OutOfMemory.h"
#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

ELayer::ELayer(Identity identity, RunTable rows, EEncodingConnexity connexity, BorderMode borderMode)
    : RunTable(std::move(rows)), m_identity(identity), m_connexity(connexity), m_borderMode(borderMode)
{
}

ELayer::ELayer(const EObject& owner)
    : ELayer(owner.GetLayer()->m_identity, {}, owner.GetLayer()->m_connexity, BorderMode::AllSides)
{
    const auto [left, top, right, bottom] = owner.Limits();
    InitLayerRows(left, top, right - left + 1, bottom - top + 1);
    m_identity.ownerObjectNumber = owner.GetElementIndex() + 1;
}

ELayer::~ELayer() = default;

void ELayer::Label()
{
    Check(!m_components, EError_InvalidOperation);

    TellingMemoryOut([this] {
        RunUnionFind sets(*this);
        sets.JoinRows(m_connexity == EEncodingConnexity_Eight);
        if (m_borderMode == BorderMode::AllSides)
            sets.JoinBorder();
        else if (m_borderMode == BorderMode::LastRow)
            sets.JoinLastRow();

        m_components = sets.BuildComponentTable();
        if (const std::optional<uint32_t> run = sets.GetFirstBorderRun())
            m_borderComponent = m_components->runs[*run].component;
    });
}

void ELayer::BuildElements()
{
    Label();
    TellingMemoryOut([this] {
        m_elements.Reserve(m_components->components.size());
        ForEachInnerComponent([this](uint32_t component) { m_elements.emplace_back(*this, component); });
    });
}

const EObject* ELayer::GetElement(uint32_t index) const
{
    Check(index < GetElementCount(), EError_ParametersOutOfRange);
    return &m_elements[index];
}

const EObject* ELayer::ElementOf(uint32_t component) const
{
    return component == m_borderComponent || m_elements.empty() ? nullptr : &m_elements[ElementIndexOf(component)];
}

const EObject* ELayer::GetElementAtPosition(int column, int row) const
{
    const std::optional<uint32_t> component = ComponentAt(column, row);
    return component ? ElementOf(*component) : nullptr;
}

std::vector<const EObject*> ELayer::GetElementsInRectangle(int x, int y, int width, int height) const
{
    return TellingMemoryOut([&] {
        std::vector<const EObject*> elements;
        for (const uint32_t component : ComponentsInRectangle(x, y, width, height))
            if (const EObject* element = ElementOf(component))
                elements.push_back(element);
        return elements;
    });
}

uint32_t ELayer::FirstRunReaching(int column, int row) const
{
    const std::span<const ERun> runs = GetRowRuns(row);
    const auto found =
        std::partition_point(runs.begin(), runs.end(), [column](const ERun& run) { return run.end < column; });
    return GetFirstRunNumber(row) + static_cast<uint32_t>(found - runs.begin());
}

std::optional<uint32_t> ELayer::RunAt(int column, int row) const
{
    if (!HasRows(row))
        return std::nullopt;
    const uint32_t run = FirstRunReaching(column, row);
    if (run == GetFirstRunNumber(row + 1) || GetRuns()[run].start > column)
        return std::nullopt;
    return run;
}

std::optional<uint32_t> ELayer::ComponentAt(int column, int row) const
{
    const std::optional<uint32_t> run = RunAt(column, row);
    if (!run || !m_components)
        return std::nullopt;
    return m_components->runs[*run].component;
}

std::vector<uint32_t> ELayer::RunsInRectangle(int x, int y, int width, int height) const
{
    const std::span<const ERun> runs = GetRuns();
    if (width <= 0 || runs.empty())
        return {};

    return TellingMemoryOut([&] {
        std::vector<uint32_t> found;
        const int64_t columnEnd = int64_t{x} + width;
        for (int row = std::max(y, runs.front().row); row < int64_t{y} + height && row <= runs.back().row; ++row)
        {
            const uint32_t rowEnd = GetFirstRunNumber(row + 1);
            for (uint32_t run = FirstRunReaching(x, row); run < rowEnd && runs[run].start < columnEnd; ++run)
                found.push_back(run);
        }
        return found;
    });
}

std::vector<uint32_t> ELayer::ComponentsInRectangle(int x, int y, int width, int height) const
{
    if (!m_components)
        return {};
    std::vector<uint32_t> numbers = RunsInRectangle(x, y, width, height);
    for (uint32_t& number : numbers)
        number = m_components->runs[number].component;
    return numbers;
}

std::vector<ERun> ELayer::GetBorderRuns() const
{
    if (m_borderComponent == kNoBorder)
        return {};
    return TellingMemoryOut([this] { return RunChain(*this, *m_components, m_borderComponent).InRasterOrder(); });
}

LayerFeatureCache& ELayer::Features() const
{
    if (!m_features)
        m_features = std::make_unique<LayerFeatureCache>(
            LayerFeatureCache{static_cast<uint32_t>(m_components->components.size())});
    return *m_features;
}

} // namespace Veltrane::Ambrix
