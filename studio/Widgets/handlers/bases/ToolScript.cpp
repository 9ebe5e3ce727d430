#include "Widgets/handlers/bases/ToolScript.h"

#include "Widgets/handlers/bases/DescribedHandler.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

const VariableDesc& Variable(const IGenericHandler& handler, const PropertyKey& key)
{
    return GetVariableDesc(GetToolDesc(handler.GetToolPath()), key);
}

std::string VariableName(std::string propertyName)
{
    if (!propertyName.empty() && propertyName[0] >= 'A' && propertyName[0] <= 'Z')
        propertyName[0] += 'a' - 'A';
    return propertyName;
}

/// A property that is passed by value.
ScriptArgument Literal(IGenericHandler& handler, const PropertyKey& key, ValueKind kind, const PropertyValue& value)
{
    using enum ValueKind;
    constexpr ValueKind kWithLiteral[] = {Bool,
                                          Int32,
                                          UInt32,
                                          Threshold,
                                          Float,
                                          QualifiedName,
                                          FilePath,
                                          Image,
                                          Vector,
                                          SingleColourThreshold,
                                          RangeColourThreshold};
    if (kind == Enum || kind == TriggerEnum)
        return Arg::Enum(FormatEnumLiteral(key, value.integer, handler));
    return std::ranges::count(kWithLiteral, kind) != 0 ? ScriptArgument(value, kind) : Arg::Name("");
}

/// The script variable that stands for a property.
std::string ReferencedName(IGenericHandler& handler, const PropertyKey& key, ValueKind kind, const PropertyValue& value)
{
    if (kind != ValueKind::Image && kind != ValueKind::Vector)
        return VariableName(key.Name);
    const bool isSameAsSource = Contains(value.text, "Source::");
    return isSameAsSource ? handler.GetProperty({"SourceImage", key.Qualifier}).text : value.text;
}

ScriptArgument ToolArgument(IGenericHandler& handler, const PropertyKey& key, PassingMode mode)
{
    const PropertyValue value = handler.GetProperty(key);
    const ValueKind kind = key.IsMaskKey() ? ValueKind::Image : Variable(handler, key).ValueType;
    if (mode == PassingMode::ByValue)
        return Literal(handler, key, kind, value);
    return {ReferencedName(handler, key, kind, value), kind, mode};
}

StringList ComponentSuffixes(const IGenericHandler& handler, const PropertyKey& key, ValueKind kind)
{
    if (kind == ValueKind::Point)
        return {"X", "Y"};
    if (kind != ValueKind::Rgb)
        return {};
    const auto& style = Variable(handler, key).RgbStyle;
    return style && style->PairedComponents ? StringList{"01", "12", "20"} : StringList{"0", "1", "2"};
}

ScriptArguments ToolArguments(IGenericHandler& handler, const ArgumentKeys& keys)
{
    ScriptArguments arguments;
    for (const auto& [key, mode] : keys)
    {
        const ScriptArgument argument = ToolArgument(handler, key, mode);
        if (mode != PassingMode::Expanded)
            arguments.push_back(argument);
        else
            for (const std::string& suffix : ComponentSuffixes(handler, key, argument.kind))
                arguments.emplace_back(argument.value.text + suffix, argument.kind, PassingMode::ByReference);
    }
    return arguments;
}

} // namespace

void EmitToolCall(IGenericHandler& handler, const std::string& object, const std::string& method,
                  const ArgumentKeys& keys, const std::string& result, const std::string& comment)
{
    EmitToolCallPerLanguage(handler, object, WithBasicName(method, method), keys, result, comment);
}

void EmitToolCallPerLanguage(IGenericHandler& handler, const std::string& object, const MethodNames& methods,
                             const ArgumentKeys& keys, const std::string& result, const std::string& comment)
{
    if (ScriptGenerator::IsEnabled())
        ScriptGenerator::EmitMethodCallPerLanguage(object, methods, ToolArguments(handler, keys), result, comment);
}

void EmitToolSetProperty(IGenericHandler& handler, const std::string& object, const PropertyKey& key, PassingMode mode)
{
    if (ScriptGenerator::IsEnabled())
        ScriptGenerator::EmitSetProperty(object, key.Name, ToolArgument(handler, key, mode));
}

std::string FormatEnumLiteral(const PropertyKey& key, int value, const IGenericHandler& handler)
{
    const EnumDesc& enumeration = Variable(handler, key).Enum.value();
    return "E" + (enumeration.Name.empty() ? key.Name : enumeration.Name) + "_" + enumeration.GetValueName(value);
}

} // namespace Veltrane::AbxVeraZizovi
