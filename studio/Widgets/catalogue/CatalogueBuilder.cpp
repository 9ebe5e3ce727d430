#include "Widgets/catalogue/CatalogueBuilder.h"

namespace Veltrane::AbxVeraZizovi::Catalogue
{

Var::Var(const char* name, const char* label, ValueKind kind, PresentationKind presentation, std::string_view flags)
{
    m_variable.Name = name;
    m_variable.Label = label;
    m_variable.ValueType = kind;
    m_variable.Presentation = presentation;
    m_variable.ReadOnly = flags.find('R') != std::string_view::npos;
    m_variable.ManagedByHandler = flags.find('H') != std::string_view::npos;
    m_variable.Switchable = flags.find('S') != std::string_view::npos;
    m_variable.FullRow = flags.find('F') != std::string_view::npos;
}

Var& Var::Int(int value, int minimum, int maximum)
{
    m_variable.IntRange = IntRangeDesc{value, minimum, maximum};
    return *this;
}

Var& Var::Float(float value, float minimum, float maximum, bool percent)
{
    m_variable.FloatRange = FloatRangeDesc{value, minimum, maximum, percent};
    return *this;
}

Var& Var::Bool(bool value)
{
    m_variable.DefaultBool = value;
    return *this;
}

Var& Var::Text(std::string value)
{
    m_variable.DefaultText = std::move(value);
    return *this;
}

Var& Var::Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    m_variable.DefaultColour = PropertyValue::Colour{blue, green, red};
    return *this;
}

Var& Var::Components(bool paired, bool colourSample)
{
    m_variable.RgbStyle = RgbStyleDesc{paired, colourSample};
    return *this;
}

Var& Var::Enumeration(EnumDesc enumeration)
{
    m_variable.Enum = std::move(enumeration);
    return *this;
}

Var& Var::TextEnumeration(EnumStrDesc enumeration)
{
    m_variable.EnumStr = std::move(enumeration);
    return *this;
}

Var& Var::SourceItself(ImageTypes types, bool maskAllowed)
{
    return Accepts({{ImageTypeRule::kSourceItself, types}}, false, maskAllowed);
}

Var& Var::Accepts(std::map<ImageType, ImageTypes> types, bool sameAsSourceAllowed, bool maskAllowed)
{
    ImageTypeRule& rule = m_variable.ImageRule.emplace();
    rule.AcceptedTypes = std::move(types);
    rule.SameAsSourceAllowed = sameAsSourceAllowed;
    rule.MaskAllowed = maskAllowed;
    return *this;
}

Var& Var::Vectors(ImageType source, VectorTypes types)
{
    m_variable.VectorRule = std::map<ImageType, VectorTypes>{{source, types}};
    return *this;
}

Var& Var::Describe(std::string description)
{
    m_variable.Description = std::move(description);
    return *this;
}

VarGroupDesc Group(std::string title, int flags, std::initializer_list<Var> variables)
{
    VarGroupDesc group;
    group.Title = std::move(title);
    group.Boxed = (flags & kBoxed) != 0;
    group.Stacked = (flags & kStacked) != 0;
    group.Margin = (flags & kNoMargin) == 0;
    for (const Var& variable : variables)
        group.AddVariable(variable);
    return group;
}

EnumDesc Enumeration(std::string name, std::initializer_list<std::pair<int, const char*>> values, int defaultValue)
{
    EnumDesc enumeration;
    enumeration.Name = std::move(name);
    for (const auto& [value, valueName] : values)
        enumeration.Values.emplace(value, valueName);
    enumeration.Default = defaultValue;
    return enumeration;
}

} // namespace Veltrane::AbxVeraZizovi::Catalogue
