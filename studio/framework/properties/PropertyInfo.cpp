#include "framework/properties/PropertyInfo.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

void PropertyInfo::AddEnumValue(const std::string& displayName, const StringPair& entry)
{
    m_enumEntries.emplace(displayName, entry);
}

std::string PropertyInfo::GetEnumEntryText(const std::string& displayName, bool literal) const
{
    const auto entry = m_enumEntries.find(displayName);
    if (entry == m_enumEntries.end())
        return {};
    return literal ? entry->second.second : entry->second.first;
}

void PropertyInfo::AddSubProperty(const std::string& name, const std::string& alias)
{
    m_parts.push_back({name, alias});
}

std::string PropertyInfo::GetSubPropertyName(unsigned index) const
{
    return index < m_parts.size() ? m_parts[index].name : "";
}

bool PropertyInfo::IsChanged(const std::string& part) const
{
    if (m_parts.empty() || part.empty())
        return m_changed;
    const auto found = std::ranges::find(m_parts, part, &SubProperty::name);
    return found != m_parts.end() && found->changed;
}

void PropertyInfo::SetChanged(bool changed, const std::string& part)
{
    m_changed = changed || (m_changed && !m_parts.empty());
    for (SubProperty& candidate : m_parts)
        if (candidate.name == part)
            candidate.changed = m_changed;
}

void PropertyInfo::ClearFlags()
{
    m_changed = false;
    for (SubProperty& part : m_parts)
        part.changed = false;
}

} // namespace Veltrane::TalvekStudio
