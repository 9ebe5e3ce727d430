#include "framework/formatters/CSharpScriptFormatter.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{
namespace
{

/// The kinds that C# copies unless they are marked "ref".
constexpr ValueKind kValueKinds[] = {ValueKind::Bool,
                                     ValueKind::Int32,
                                     ValueKind::UInt32,
                                     ValueKind::Float,
                                     ValueKind::Point,
                                     ValueKind::Rgb,
                                     ValueKind::Threshold,
                                     ValueKind::SingleColourThreshold,
                                     ValueKind::RangeColourThreshold};

} // namespace

CSharpScriptFormatter::CSharpScriptFormatter(IScriptDisplay* display)
    : CppScriptFormatter(display, ScriptLanguage::CSharp)
{
}

void CSharpScriptFormatter::WriteIncludes()
{
    Display().AddDeclarationLine("using Veltrane." + GetLibraryNamespaceName() + ";\n", "");
}

void CSharpScriptFormatter::DeclareInstance(const std::string& className, const std::string& name, bool create)
{
    const Declarator variable(name);
    const std::string object = "new " + className + (variable.arguments.empty() ? "()" : variable.arguments);
    Declare(variable.name, className + " " + variable.name + " = " + (create ? object : "null") + ";",
            className + " instance");
}

void CSharpScriptFormatter::DeclareTypedArray(const std::string& name)
{
    DeclareVector("uint", name, "");
}

void CSharpScriptFormatter::DeclareVector(const std::string& elementType, const std::string& name,
                                          const std::string& comment)
{
    DeclareVariable(elementType + "[]", name, comment);
}

void CSharpScriptFormatter::FillVector(const std::string& name, const StringList& values)
{
    EmitAssign(name, "new uint[]{" + Join(values, ", ") + "}");
}

void CSharpScriptFormatter::EmitGetProperty(const std::string& target, const std::string& object,
                                            const std::string& property)
{
    EmitAssign(target, Member(object, property));
}

void CSharpScriptFormatter::EmitMethodCall(const std::string& object, const std::string& method,
                                           const StringList& arguments, const std::string& result,
                                           const std::string& comment)
{
    CppScriptFormatter::EmitMethodCall(object, ConvertScopeSeparators(method), arguments, result, comment);
}

void CSharpScriptFormatter::EmitSetProperty(const std::string& object, const std::string& property,
                                            const std::string& value, ValueKind)
{
    EmitAssign(PropertyOf(object, property), value);
}

void CSharpScriptFormatter::EmitStaticSetProperty(const std::string& className, const std::string& property,
                                                  const std::string& value, ValueKind kind)
{
    EmitSetProperty(className, property, value, kind);
}

std::string CSharpScriptFormatter::ApplyPassingMode(const std::string& text, PassingMode mode, ValueKind kind) const
{
    if (mode == PassingMode::ByValue || mode == PassingMode::Dereferenced)
        return text;
    if (mode == PassingMode::ByAddress && text.empty())
        return "null";
    return std::ranges::count(kValueKinds, kind) != 0 ? "ref " + text : text;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
