#include "Widgets/handlers/bases/ObjectHandler.h"

namespace Veltrane::AbxVeraZizovi
{

ObjectHandler::ObjectHandler(std::string name, std::string toolPath, IGenericHandler* parent)
    : DescribedHandler(std::move(name), std::move(toolPath)), m_parent(parent)
{
}

PropertyValue* ObjectHandler::FindValue(const PropertyKey& key)
{
    for (const std::string& name : {key.Name, key.GetFullName()})
        if (const auto entry = m_values.find(name); entry != m_values.end())
            return &entry->second;
    return nullptr;
}

PropertyValue ObjectHandler::GetProperty(const PropertyKey& key)
{
    if (const PropertyValue* value = FindValue(key))
        return *value;
    return m_parent ? m_parent->GetProperty(key) : PropertyValue();
}

void ObjectHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    if (PropertyValue* stored = FindValue(key))
        *stored = value;
    else if (m_parent)
        m_parent->SetProperty(key, value);
}

bool ObjectHandler::UsesParentSource() const
{
    return m_parent && GetDescriptor().GetSourceImageKey().Name.empty();
}

const PropertyKey& ObjectHandler::GetSourceImageKey() const
{
    return UsesParentSource() ? m_parent->GetSourceImageKey() : GetDescriptor().GetSourceImageKey();
}

IGenericHandler* ObjectHandler::GetOwner(const PropertyKey& key)
{
    const bool isSourceKey = key == GetSourceImageKey() || key == GetDescriptor().GetSourceImageKey();
    return UsesParentSource() && isSourceKey ? m_parent : this;
}

} // namespace Veltrane::AbxVeraZizovi
