#include "Widgets/catalogue/ToolDesc.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

const VariableDesc* FindInGroups(const VarGroups& groups, const PropertyKey& key)
{
    for (const VarGroupDesc& group : groups)
        if (const VariableDesc* found = group.FindVariable(key))
            return found;
    return nullptr;
}

} // namespace

void VarGroupDesc::AddVariable(VariableDesc variable)
{
    Variables.push_back(std::move(variable));
}

const VariableDesc* VarGroupDesc::FindVariable(const PropertyKey& key) const
{
    for (const VariableDesc& variable : Variables)
    {
        if (variable.Name == key.Name)
            return &variable;
        if (const EnumPages* pages = variable.GetPages())
            for (const auto& [valueName, groups] : *pages)
                if (const VariableDesc* found = FindInGroups(groups, key))
                    return found;
    }
    return nullptr;
}

int EnumDesc::GetValue(const std::string& name) const
{
    for (const auto& [value, valueName] : Values)
        if (valueName == name)
            return value;
    return -1;
}

void EnumDesc::AddPage(const std::string& valueName, VarGroups groups)
{
    Pages.emplace(valueName, std::move(groups));
}

void EnumStrDesc::AddPage(const std::string& valueName, VarGroups groups)
{
    Pages.emplace(valueName, std::move(groups));
}

const EnumPages* VariableDesc::GetPages() const
{
    if (ValueType == ValueKind::Enum && Enum)
        return &Enum->Pages;
    return ValueType == ValueKind::StringEnum && EnumStr ? &EnumStr->Pages : nullptr;
}

const VariableDesc* CategoryDesc::FindVariable(const PropertyKey& key) const
{
    return FindInGroups(m_groups, key);
}

const VariableDesc* ToolDesc::FindVariable(const PropertyKey& key) const
{
    for (const CategoryDesc& category : m_categories)
        if (!HasSeveralCategories() || category.GetName() == key.Qualifier)
            return category.FindVariable(key);
    return nullptr;
}

} // namespace Veltrane::AbxVeraZizovi
