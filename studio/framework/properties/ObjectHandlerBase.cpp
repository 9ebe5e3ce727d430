#include "framework/properties/ObjectHandlerBase.h"

#include "framework/ScriptGenerator.h"
#include "framework/VeraZizoviException.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace AbxVeraZizovi;

namespace
{

struct PropertyPath
{
    std::string property;
    std::string part;
};

PropertyPath SplitPath(const std::string& path)
{
    const auto [scope, name] = SplitScope(path);
    return scope.empty() ? PropertyPath{name, ""} : PropertyPath{scope, name};
}

void IgnoringOtherKinds(const std::function<void()>& attempt)
{
    try
    {
        attempt();
    }
    catch (const VeraZizoviException&) // a getter's way to say that the property is not of its kind
    {
    }
}

} // namespace

void ObjectHandlerBase::AddProperty(const std::string& name, const PropertyInfo& info)
{
    m_properties.emplace(name, info);
}

void ObjectHandlerBase::AddBinding(const std::string& path, Binding binding)
{
    const auto [property, part] = SplitPath(path);
    AddProperty(property);
    if (!part.empty())
        m_properties[property].AddSubProperty(part);
    m_bindings.emplace(path, std::move(binding));
}

void ObjectHandlerBase::BindBOOL(const std::string& name, std::function<int()> get, std::function<void(int)> set)
{
    AddBinding(name, BOOLAccessors{{std::move(get), std::move(set)}});
}

void ObjectHandlerBase::BindEnum(const std::string& name, std::vector<EnumValue> values, std::function<int()> get,
                                 std::function<void(int)> set)
{
    for (const EnumValue& value : values)
        m_properties[name].AddEnumValue(value.displayName, {value.displayName, value.literal});
    AddBinding(name, EnumAccessors{{std::move(get), std::move(set)}, std::move(values)});
}

template <class Kind>
const Kind* ObjectHandlerBase::FindBinding(const std::string& path) const
{
    const auto binding = m_bindings.find(path);
    return binding == m_bindings.end() ? nullptr : std::get_if<Kind>(&binding->second);
}

template <class Kind>
const Kind& ObjectHandlerBase::GetBinding(const std::string& path, const char* failure) const
{
    if (const Kind* binding = FindBinding<Kind>(path))
        return *binding;
    throw VeraZizoviException(failure);
}

int ObjectHandlerBase::GetInt32(const std::string& name)
{
    return GetBinding<Accessors<int>>(name, "Not a recognized INT32 property!").get();
}

unsigned ObjectHandlerBase::GetUInt32(const std::string& name)
{
    return GetBinding<Accessors<unsigned>>(name, "Not a recognized UINT32 property!").get();
}

int ObjectHandlerBase::GetBOOL(const std::string& name)
{
    return GetBinding<BOOLAccessors>(name, "Not a recognized BOOL property!").get();
}

bool ObjectHandlerBase::GetBool(const std::string& name)
{
    return GetBinding<Accessors<bool>>(name, "Not a recognized bool property!").get();
}

float ObjectHandlerBase::GetFloat(const std::string& name)
{
    return GetBinding<Accessors<float>>(name, "Not a recognized float property!").get();
}

std::string ObjectHandlerBase::GetEnum(const std::string& name, bool literal)
{
    const auto& binding = GetBinding<EnumAccessors>(name, "Not a recognized enum/string property!");
    const auto current = std::ranges::find(binding.values, binding.get(), &EnumValue::value);
    return current == binding.values.end() ? "" : GetEnumEntryText(name, current->displayName, literal);
}

void ObjectHandlerBase::SetInt32(const std::string& name, int value)
{
    if (const auto* integer = FindBinding<Accessors<int>>(name))
        integer->set(value);
    else if (const auto* flag = FindBinding<BOOLAccessors>(name))
        flag->set(value);
}

void ObjectHandlerBase::SetUInt32(const std::string& name, unsigned value)
{
    if (const auto* binding = FindBinding<Accessors<unsigned>>(name))
        binding->set(value);
}

void ObjectHandlerBase::SetBool(const std::string& name, bool value)
{
    if (const auto* binding = FindBinding<Accessors<bool>>(name))
        binding->set(value);
}

void ObjectHandlerBase::SetFloat(const std::string& name, float value)
{
    if (const auto* binding = FindBinding<Accessors<float>>(name))
        binding->set(value);
}

void ObjectHandlerBase::SetEnum(const std::string& name, const std::string& displayName)
{
    const auto* binding = FindBinding<EnumAccessors>(name);
    if (!binding)
        return;
    const auto chosen = std::ranges::find(binding->values, displayName, &EnumValue::displayName);
    if (chosen != binding->values.end())
        binding->set(chosen->value);
}

void ObjectHandlerBase::SetIntIfChanged(const std::string& name, int value)
{
    if (IsPropertyChanged(name))
        SetInt32(name, value);
}

void ObjectHandlerBase::SetUInt32IfChanged(const std::string& name, unsigned value)
{
    if (IsPropertyChanged(name))
        SetUInt32(name, value);
}

void ObjectHandlerBase::SetFloatIfChanged(const std::string& name, float value)
{
    if (IsPropertyChanged(name))
        SetFloat(name, value);
}

void ObjectHandlerBase::SetEnumIfChanged(const std::string& name, const std::string& displayName)
{
    if (IsPropertyChanged(name))
        SetEnum(name, displayName);
}

std::string ObjectHandlerBase::GetEnumEntryText(const std::string& property, const std::string& displayName,
                                                bool literal) const
{
    const auto found = m_properties.find(property);
    return found == m_properties.end() ? "" : found->second.GetEnumEntryText(displayName, literal);
}

void ObjectHandlerBase::MarkPropertyChanged(const std::string& path, bool changed)
{
    const auto [property, part] = SplitPath(path);
    if (const auto found = m_properties.find(property); found != m_properties.end())
        found->second.SetChanged(changed, part);
    if (changed)
    {
        m_modified = true;
        OnPropertyChanged(path, true);
    }
}

bool ObjectHandlerBase::IsPropertyChanged(const std::string& path) const
{
    const auto found = m_properties.find(SplitPath(path).property);
    return found != m_properties.end() && found->second.IsChanged();
}

void ObjectHandlerBase::EmitChangedProperties()
{
    for (const auto& [name, info] : m_properties)
        if (info.IsChanged())
            EmitProperty(name, info);
    ClearChangedFlags();
}

void ObjectHandlerBase::EmitProperty(const std::string& name, const PropertyInfo& info)
{
    const auto emit = [&](const ScriptArgument& value) { ScriptGenerator::EmitSetProperty(m_name, name, value); };
    IgnoringOtherKinds([&] { emit(GetInt32(name)); });
    IgnoringOtherKinds([&] { emit(GetUInt32(name)); });
    IgnoringOtherKinds([&] { emit(GetBool(name)); });
    IgnoringOtherKinds([&] { emit(Arg::IntegerBool(GetBOOL(name) == 1)); });
    IgnoringOtherKinds([&] { info.GetSubPropertyName(0).empty() ? emit(GetFloat(name)) : EmitParts(name, info); });
    IgnoringOtherKinds([&] { emit(Arg::Enum(GetEnum(name, true))); });
}

void ObjectHandlerBase::EmitParts(const std::string& name, const PropertyInfo& info)
{
    ScriptArguments parts;
    for (unsigned i = 0; !info.GetSubPropertyName(i).empty(); ++i)
        parts.push_back(GetFloat(name + "::" + info.GetSubPropertyName(i)));
    ScriptGenerator::EmitMethodCall(m_name, "Set" + name, parts);
}

void ObjectHandlerBase::ClearChangedFlags()
{
    for (auto& [name, info] : m_properties)
        info.ClearFlags();
}

} // namespace Veltrane::TalvekStudio
