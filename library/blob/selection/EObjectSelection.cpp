#include "blob/selection/EObjectSelection.h"

#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

EObjectSelection::ElementKey EObjectSelection::KeyOf(const ECodedElement* element)
{
    return {CheckNotNull(element).GetLayer()->GetIdentity(), element->GetElementIndex()};
}

bool EObjectSelection::ElementSet::Contains(const ElementKey& key) const
{
    return InTail(key) ? FindInTail(key) != m_tail.end() : m_tree.contains(key);
}

std::vector<EObjectSelection::ElementSet::Entry>::const_iterator EObjectSelection::ElementSet::FindInTail(
    const ElementKey& key) const
{
    const auto found =
        std::lower_bound(m_tail.begin(), m_tail.end(), key,
                         [](const Entry& entry, const ElementKey& sought) { return entry.first < sought; });
    return found != m_tail.end() && found->first == key ? found : m_tail.end();
}

bool EObjectSelection::ElementSet::Insert(const ElementKey& key, const ECodedElement* element)
{
    const bool last = m_tail.empty() ? m_tree.empty() || m_tree.rbegin()->first < key : m_tail.back().first < key;
    if (last)
    {
        m_tail.emplace_back(key, element);
        return true;
    }
    if (InTail(key))
    {
        if (FindInTail(key) != m_tail.end())
            return false;
        Spill();
    }
    return m_tree.try_emplace(key, element).second;
}

size_t EObjectSelection::ElementSet::Erase(const ElementKey& key)
{
    if (InTail(key))
    {
        if (FindInTail(key) == m_tail.end())
            return 0;
        if (m_tail.back().first == key)
        {
            m_tail.pop_back();
            return 1;
        }
        Spill();
    }
    return m_tree.erase(key);
}

void EObjectSelection::ElementSet::Clear()
{
    m_tree.clear();
    m_tail.clear();
}

void EObjectSelection::ElementSet::Spill()
{
    for (const Entry& entry : m_tail)
        m_tree.emplace_hint(m_tree.end(), entry);
    m_tail.clear();
}

const std::vector<const ECodedElement*>& EObjectSelection::BuildElementArray() const
{
    if (m_elementArray.empty())
    {
        m_elementArray.reserve(m_elements.Size());
        m_elements.ForEach(
            [this](const ElementKey&, const ECodedElement* element) { m_elementArray.push_back(element); });
    }
    return m_elementArray;
}

void EObjectSelection::InvalidateElementArray()
{
    m_elementArray.clear();
    m_elementIndices.reset();
}

const ECodedElement* EObjectSelection::GetElement(uint32_t index) const
{
    Check(index < GetElementCount(), EError_BadObjectNumber);
    return BuildElementArray()[index];
}

uint32_t EObjectSelection::GetElementIndex(const ECodedElement* element) const
{
    if (!m_elementIndices)
    {
        std::unordered_map<const ECodedElement*, uint32_t> indices(m_elements.Size());
        for (uint32_t index = 0; index < GetElementCount(); ++index)
            indices.emplace(GetElement(index), index);
        m_elementIndices = std::move(indices);
    }
    const auto found = m_elementIndices->find(element);
    Check(found != m_elementIndices->end(), EError_ElementNotInSelection);
    return found->second;
}

bool EObjectSelection::Contains(const ECodedElement* element) const
{
    return element && m_elements.Contains(KeyOf(element));
}

void EObjectSelection::AddElement(const ECodedElement* element)
{
    if (m_elements.Insert(KeyOf(element), element))
        InvalidateElementArray();
}

uint32_t EObjectSelection::RemoveElement(const ECodedElement* element)
{
    InvalidateElementArray();
    return element ? static_cast<uint32_t>(m_elements.Erase(KeyOf(element))) : 0;
}

void EObjectSelection::Clear()
{
    InvalidateElementArray();
    m_elements.Clear();
    m_featureCache.clear();
}

void EObjectSelection::DrawElementFeature(EDrawAdapter& adapter, const DeviceRect& clip, EDrawableFeature feature,
                                          uint32_t index, const ViewTransform& view, bool diagonals) const
{
    const ECodedElement& element = *GetElement(index);
    if (feature == EDrawableFeature_FeretBox)
        element.DrawFeretBoxAt(adapter, clip, m_feretAngle, view, diagonals);
    else if (feature == EDrawableFeature_WeightedGravityCenter)
        element.DrawWeightedGravityCenter(adapter, clip, CheckedAttachedImage(), view);
    else
        element.DrawFeature(adapter, clip, feature, view, diagonals);
}

} // namespace Veltrane::Ambrix
