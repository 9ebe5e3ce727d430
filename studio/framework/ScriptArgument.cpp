#include "framework/ScriptArgument.h"

namespace Veltrane::AbxVeraZizovi::Arg
{

ScriptArgument Address(std::string name)
{
    return {std::move(name), ValueKind::Object, PassingMode::ByAddress};
}

ScriptArgument Reference(std::string name)
{
    return {std::move(name), ValueKind::Object, PassingMode::ByReference};
}

ScriptArgument Output(std::string name)
{
    return {std::move(name), ValueKind::Int32, PassingMode::ByReference}; // any value type is marked alike
}

ScriptArgument Dereference(std::string name)
{
    return {std::move(name), ValueKind::Object, PassingMode::Dereferenced};
}

ScriptArgument Name(std::string text)
{
    return {std::move(text), ValueKind::QualifiedName};
}

ScriptArgument Enum(std::string text)
{
    return {std::move(text), ValueKind::Enum};
}

ScriptArgument Path(std::string path)
{
    return {std::move(path), ValueKind::FilePath};
}

ScriptArgument IntegerBool(bool flag)
{
    return {flag, ValueKind::IntegerBool};
}

ScriptArgument Char(char character)
{
    return {static_cast<unsigned char>(character), ValueKind::Char};
}

ScriptArgument Point(float x, float y)
{
    PropertyValue value;
    value.point = {x, y};
    return {std::move(value), ValueKind::Point};
}

ScriptArgument Pixel(std::string text)
{
    return {std::move(text), ValueKind::Pixel};
}

} // namespace Veltrane::AbxVeraZizovi::Arg
