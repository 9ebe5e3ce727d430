#include "Widgets/catalogue/ArgumentsFactory.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

/// None for a variable that gets no entry.
std::optional<PropertyValue> DefaultValue(const VariableDesc& variable)
{
    switch (variable.ValueType)
    {
    case ValueKind::Bool: return variable.DefaultBool.value_or(false);
    case ValueKind::Int32: return variable.IntRange ? variable.IntRange->Default : 0;
    case ValueKind::Float: return variable.FloatRange ? variable.FloatRange->Default : 0.f;
    case ValueKind::QualifiedName: return variable.DefaultText.value_or("");
    case ValueKind::Enum: return variable.Enum ? variable.Enum->Default : 0;
    case ValueKind::StringEnum: return variable.EnumStr ? variable.EnumStr->Default : "";
    case ValueKind::Image: return variable.ImageRule ? std::optional(PropertyValue()) : std::nullopt;
    case ValueKind::Pixel: return std::nullopt;
    default: return PropertyValue();
    }
}

void AddDefaults(const VarGroups& groups, const std::string& qualifier, ValueMap& values);

void AddDefault(const VariableDesc& variable, const std::string& qualifier, ValueMap& values)
{
    const PropertyKey key(variable.Name, qualifier);
    if (variable.Switchable)
        values.try_emplace(key.SwitchKey().GetFullName());
    if (const EnumPages* pages = variable.GetPages())
        for (const auto& [valueName, groups] : *pages)
            AddDefaults(groups, qualifier, values);
    if (const auto value = DefaultValue(variable))
        values.emplace(key.GetFullName(), *value);
    if (variable.ImageRule && variable.ImageRule->MaskAllowed)
        values.try_emplace(key.MaskKey().GetFullName());
}

void AddDefaults(const VarGroups& groups, const std::string& qualifier, ValueMap& values)
{
    for (const VarGroupDesc& group : groups)
        for (const VariableDesc& variable : group.Variables)
            if (!variable.ManagedByHandler)
                AddDefault(variable, qualifier, values);
}

} // namespace

ValueMap ArgumentsFactory::BuildDefaults(const ToolDesc& tool)
{
    ValueMap values;
    for (const CategoryDesc& category : tool.GetCategories())
        AddDefaults(category.GetVarGroups(), category.GetName(), values);
    return values;
}

} // namespace Veltrane::AbxVeraZizovi
