#include "framework/formatters/VBScriptFormatter.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{
namespace
{

/// The kinds that are assigned with "Set".
constexpr ValueKind kObjectKinds[] = {ValueKind::Point,  ValueKind::Image,  ValueKind::Pixel,
                                      ValueKind::Vector, ValueKind::Kernel, ValueKind::Object};

} // namespace

VBScriptFormatter::VBScriptFormatter(IScriptDisplay* display)
    : ScriptFormatterBase(display, ScriptLanguage::VisualBasic, "'")
{
}

void VBScriptFormatter::WriteIncludes()
{
    Display().AddDeclarationLine("Option Explicit", "");
    Display().AddDeclarationLine("Option Base 0\n", "");
}

void VBScriptFormatter::WriteExceptionBlock()
{
    Display().AddOperationLine("On Error GoTo Failure\n\n\n" + GetExceptionMarker() + "\n\nFailure:", "", false);
    Write("", "Insert error handling code here.");
    Write("", "MsgBox \"Error: \" & Err.Description");
}

void VBScriptFormatter::DeclareInstance(const std::string& className, const std::string& name, bool)
{
    const Declarator variable(name);
    DeclareVariable("New " + className + variable.arguments, variable.name, className + " instance");
}

void VBScriptFormatter::DeclareInstanceVector(const std::string& className, const std::string& name)
{
    DeclareArray(className, name, className + " instances");
}

void VBScriptFormatter::DeclareVariable(const std::string& type, const std::string& name, const std::string& comment)
{
    Declare(name, "Dim " + name + " As " + type, comment);
}

void VBScriptFormatter::DeclareTypedArray(const std::string& name)
{
    DeclareArray("Long", name, "");
}

void VBScriptFormatter::DeclareArray(const std::string& type, const std::string& name, const std::string& comment)
{
    Declare(name, "Dim " + name + (type == "Variant" ? " As " : "() As ") + type, comment);
}

void VBScriptFormatter::FillVector(const std::string& name, const StringList& values)
{
    Write("ReDim " + name + "(" + std::to_string(values.size()) + ") As Long");
    for (std::size_t i = 0; i < values.size(); ++i)
        EmitAssign(name + "(" + std::to_string(i) + ")", values[i]);
}

void VBScriptFormatter::EmitAssign(const std::string& target, const std::string& value)
{
    Write(target + " = " + value);
}

void VBScriptFormatter::EmitGetProperty(const std::string& target, const std::string& object,
                                        const std::string& property)
{
    EmitAssign(target, Member(object, property));
}

// The language has no free functions: "Module::Name" is reached through an instance of the module.
std::string VBScriptFormatter::ThroughModuleInstance(const std::string& text)
{
    const ScopedName qualified = SplitScope(text);
    const bool isStringLiteral = Contains(text, GetQuote());
    if (qualified.scope.empty() || isStringLiteral)
        return text;

    const std::string instance = qualified.scope + "Instance";
    DeclareInstance(qualified.scope, instance, true);
    return Member(instance, qualified.name);
}

void VBScriptFormatter::EmitMethodCall(const std::string& object, const std::string& method,
                                       const StringList& arguments, const std::string& result,
                                       const std::string& comment)
{
    const std::string callee =
        Member(object, ConvertScopeSeparators(object.empty() ? ThroughModuleInstance(method) : method));
    StringList texts;
    for (const std::string& argument : arguments)
        texts.push_back(ThroughModuleInstance(argument));

    const std::string list = Join(texts, ", ");
    Write(result.empty() ? callee + " " + list : "Set " + result + " = " + callee + "(" + list + ")", comment);
}

void VBScriptFormatter::EmitSetProperty(const std::string& object, const std::string& property,
                                        const std::string& value, ValueKind kind)
{
    EmitAssign((std::ranges::count(kObjectKinds, kind) != 0 ? "Set " : "") + PropertyOf(object, property), value);
}

void VBScriptFormatter::EmitStaticSetProperty(const std::string& className, const std::string& property,
                                              const std::string& value, ValueKind kind)
{
    DeclareInstance(className, className, true);
    EmitSetProperty(className, property, value, kind);
}

std::string VBScriptFormatter::ApplyPassingMode(const std::string& text, PassingMode mode, ValueKind) const
{
    return mode == PassingMode::ByAddress && text.empty() ? "Null" : text;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
