#include "framework/formatters/ScriptFormatterBase.h"

#include "core/Zarn.h"
#include "framework/ScriptGenerator.h"
#include "framework/formatters/ScriptLiterals.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

ScriptFormatterBase::Declarator::Declarator(const std::string& text)
    : name(text.substr(0, text.find('('))), arguments(text.substr(name.size()))
{
}

ScriptFormatterBase::ScriptFormatterBase(IScriptDisplay* display, ScriptLanguage language, std::string lineComment)
    : m_display(display), m_language(language), m_lineComment(std::move(lineComment))
{
    ScriptGenerator::RegisterFormatter(m_language, this);
}

ScriptFormatterBase::~ScriptFormatterBase()
{
    ScriptGenerator::UnregisterFormatter(m_language);
}

void ScriptFormatterBase::Reset()
{
    m_declaredNames.clear();
    m_exceptionBlock = false;
}

void ScriptFormatterBase::Regenerate()
{
    m_display->AddDeclarationLine("", m_lineComment + " This section contains the variable declarations\n");
    WriteIncludes();
    m_display->AddOperationLine("", m_lineComment + " This section contains the operations code\n", false);
    WriteExceptionBlock();
    m_exceptionBlock = true;
    WriteAngleUnit();
}

void ScriptFormatterBase::WriteAngleUnit()
{
    const Ambrix::EAngleUnit unit = Ambrix::Zarn::GetAngleUnit();
    if (unit != Ambrix::EAngleUnit_Degrees) // the library's default
        EmitStaticSetProperty("Zarn", "AngleUnit", FormatEnumName(m_language, GetAngleUnitEnumerator(unit)),
                              ValueKind::Enum);
}

void ScriptFormatterBase::EmitLoad(const std::string& object, const std::string& path)
{
    EmitMethodCall(object, "Load", {FormatFilePath(m_language, path)}, "", "");
}

void ScriptFormatterBase::EmitSave(const std::string& object, const std::string& path)
{
    EmitMethodCall(object, "Save", {FormatFilePath(m_language, path)}, "", "");
}

void ScriptFormatterBase::Declare(const std::string& name, const std::string& code, const std::string& comment)
{
    if (m_declaredNames.insert(name).second)
        m_display->AddDeclarationLine(code, comment.empty() ? "" : " " + m_lineComment + " " + comment);
}

void ScriptFormatterBase::Write(const std::string& code, const std::string& comment)
{
    m_display->AddOperationLine(code, comment.empty() ? "" : m_lineComment + " " + comment, true);
}

std::string ScriptFormatterBase::Member(const std::string& object, const std::string& member)
{
    return object.empty() ? member : object + "." + member;
}

std::string ScriptFormatterBase::PropertyOf(std::string object, const std::string& property)
{
    constexpr std::string_view kGetter = ".Get";
    if (const std::size_t getter = object.find(kGetter); getter != object.npos)
        object.replace(getter, kGetter.size(), ".");
    return Member(object, property);
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
