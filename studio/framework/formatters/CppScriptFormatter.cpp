#include "framework/formatters/CppScriptFormatter.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

CppScriptFormatter::CppScriptFormatter(IScriptDisplay* display) : CppScriptFormatter(display, ScriptLanguage::Cpp) {}

CppScriptFormatter::CppScriptFormatter(IScriptDisplay* display, ScriptLanguage language)
    : ScriptFormatterBase(display, language, "//")
{
}

void CppScriptFormatter::WriteIncludes()
{
    Display().AddDeclarationLine("#include \"" + GetLibraryNamespaceName() + ".h\"", "");
    Display().AddDeclarationLine("using namespace Veltrane::" + GetLibraryNamespaceName() + ";\n", "");
}

void CppScriptFormatter::WriteExceptionBlock()
{
    Display().AddOperationLine("try\n{\n}\n" + GetExceptionMarker() + "\n{", "", false);
    Write("", "Insert exception handling code here");
    Display().AddOperationLine("}", "", false);
}

void CppScriptFormatter::DeclareInstance(const std::string& className, const std::string& name, bool)
{
    Declare(Declarator(name).name, className + " " + name + ";", className + " instance");
}

void CppScriptFormatter::DeclareInstanceVector(const std::string& className, const std::string& name)
{
    DeclareVector(className, name, className + " instances");
}

void CppScriptFormatter::DeclareVariable(const std::string& type, const std::string& name, const std::string& comment)
{
    Declare(name, type + " " + name + ";", comment);
}

void CppScriptFormatter::DeclareTypedArray(const std::string& name)
{
    DeclareVector("unsigned int", name, "");
}

void CppScriptFormatter::DeclareVector(const std::string& elementType, const std::string& name,
                                       const std::string& comment)
{
    DeclareVariable("vector<" + elementType + ">", name, comment);
}

void CppScriptFormatter::FillVector(const std::string& name, const StringList& values)
{
    Write(name + ".clear();");
    const std::string push = name + ".push_back(";
    for (const std::string& value : values)
        Write(push + value + ");");
}

void CppScriptFormatter::EmitAssign(const std::string& target, const std::string& value)
{
    Write(target + " = " + value + ";");
}

void CppScriptFormatter::EmitGetProperty(const std::string& target, const std::string& object,
                                         const std::string& property)
{
    EmitMethodCall(object, "Get" + property, {}, target, "");
}

void CppScriptFormatter::EmitMethodCall(const std::string& object, const std::string& method,
                                        const StringList& arguments, const std::string& result,
                                        const std::string& comment)
{
    Write((result.empty() ? "" : result + " = ") + Member(object, method) + "(" + Join(arguments, ", ") + ");",
          comment);
}

void CppScriptFormatter::EmitSetProperty(const std::string& object, const std::string& property,
                                         const std::string& value, ValueKind)
{
    EmitMethodCall(object, "Set" + property, {value}, "", "");
}

void CppScriptFormatter::EmitStaticSetProperty(const std::string& className, const std::string& property,
                                               const std::string& value, ValueKind)
{
    EmitMethodCall("", className + "::Set" + property, {value}, "", "");
}

std::string CppScriptFormatter::ApplyPassingMode(const std::string& text, PassingMode mode, ValueKind) const
{
    if (mode == PassingMode::ByAddress)
        return text.empty() ? "NULL" : "&" + text;
    return mode == PassingMode::Dereferenced ? "*" + text : text;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
