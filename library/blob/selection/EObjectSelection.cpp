#include "blob/selection/EObjectSelection.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

EObjectSelection::ElementKey EObjectSelection::KeyOf(const ECodedElement* element)
{
    return {CheckNotNull(element).GetLayer()->GetIdentity(), element->GetElementIndex()};
}

const std::vector<const ECodedElement*>& EObjectSelection::BuildElementArray() const
{
    if (m_elementArray.empty())
    {
        m_elementArray.reserve(m_elements.size());
        for (const auto& [key, element] : m_elements)
            m_elementArray.push_back(element);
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
        std::unordered_map<const ECodedElement*, uint32_t> indices(m_elements.size());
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
    return element && m_elements.contains(KeyOf(element));
}

void EObjectSelection::AddElement(const ECodedElement* element)
{
    // Elements mostly come in order, and then the hint saves the search.
    const size_t count = m_elements.size();
    m_elements.try_emplace(m_elements.end(), KeyOf(element), element);
    if (m_elements.size() != count)
        InvalidateElementArray();
}

uint32_t EObjectSelection::RemoveElement(const ECodedElement* element)
{
    InvalidateElementArray();
    return element ? static_cast<uint32_t>(m_elements.erase(KeyOf(element))) : 0;
}

void EObjectSelection::Clear()
{
    InvalidateElementArray();
    m_elements.clear();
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
