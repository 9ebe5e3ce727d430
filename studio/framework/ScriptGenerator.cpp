#include "framework/ScriptGenerator.h"

#include "framework/formatters/IScriptFormatter.h"
#include "framework/formatters/ScriptLiterals.h"

#include <algorithm>
#include <utility>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

std::string ArgumentText(const IScriptFormatter& formatter, const ScriptArgument& argument)
{
    return formatter.ApplyPassingMode(FormatArgumentLiteral(formatter.GetLanguage(), argument), argument.mode,
                                      argument.kind);
}

StringList ArgumentTexts(const IScriptFormatter& formatter, const ScriptArguments& arguments)
{
    StringList texts;
    for (const ScriptArgument& argument : arguments)
        texts.push_back(ArgumentText(formatter, argument));
    return texts;
}

void DeclareInEachLanguage(const char* cppType, const char* cSharpType, const char* basicType, const std::string& name,
                           const std::string& comment)
{
    ScriptGenerator::DeclareVariableForLanguage(ScriptLanguage::Cpp, cppType, name, comment);
    ScriptGenerator::DeclareVariableForLanguage(ScriptLanguage::CSharp, cSharpType, name, comment);
    ScriptGenerator::DeclareVariableForLanguage(ScriptLanguage::VisualBasic, basicType, name, comment);
}

} // namespace

MethodNames WithBasicName(const std::string& method, const std::string& basicMethod)
{
    return {
        {ScriptLanguage::Cpp, method}, {ScriptLanguage::CSharp, method}, {ScriptLanguage::VisualBasic, basicMethod}};
}

ScriptGenerator& ScriptGenerator::Instance()
{
    static ScriptGenerator instance;
    return instance;
}

void ScriptGenerator::Release()
{
    Instance() = {};
}

bool ScriptGenerator::IsEnabled()
{
    return Instance().m_enabled;
}

void ScriptGenerator::SetEnabled(bool enabled)
{
    Instance().m_enabled = enabled;
}

void ScriptGenerator::ToggleEnabled()
{
    SetEnabled(!IsEnabled());
}

void ScriptGenerator::RegisterFormatter(ScriptLanguage language, IScriptFormatter* formatter)
{
    Instance().m_formatters.emplace(language, formatter);
}

void ScriptGenerator::UnregisterFormatter(ScriptLanguage language)
{
    Instance().m_formatters.erase(language);
}

void ScriptGenerator::Postpone(const void* owner, std::function<void()> record)
{
    CancelPostponed(owner);
    Instance().m_postponed.push_back({owner, std::move(record)});
}

void ScriptGenerator::RecordPostponed()
{
    if (IsEnabled())
        for (const PostponedStep& step : std::exchange(Instance().m_postponed, {}))
            step.record();
}

void ScriptGenerator::CancelPostponed(const void* owner)
{
    std::erase_if(Instance().m_postponed, [owner](const PostponedStep& step) { return step.owner == owner; });
}

std::uint64_t ScriptGenerator::StepCount()
{
    return Instance().m_steps;
}

bool ScriptGenerator::IsPostponed(const void* owner)
{
    return std::ranges::any_of(Instance().m_postponed,
                               [owner](const PostponedStep& step) { return step.owner == owner; });
}

void ScriptGenerator::Broadcast(const std::function<void(IScriptFormatter&)>& step)
{
    ++Instance().m_steps;
    if (!IsEnabled())
        return;
    RecordPostponed();
    for (const auto& [language, formatter] : Instance().m_formatters)
        step(*formatter);
}

void ScriptGenerator::DeclareInstance(const std::string& className, const std::string& name, bool create)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.DeclareInstance(className, name, create); });
}

void ScriptGenerator::DeclareInstanceVector(const std::string& className, const std::string& name)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.DeclareInstanceVector(className, name); });
}

void ScriptGenerator::DeclareVariable(const std::string& type, const std::string& name, const std::string& comment)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.DeclareVariable(type, name, comment); });
}

void ScriptGenerator::DeclareVariableForLanguage(ScriptLanguage language, const std::string& type,
                                                 const std::string& name, const std::string& comment)
{
    Broadcast([&](IScriptFormatter& formatter) {
        if (formatter.GetLanguage() == language)
            formatter.DeclareVariable(type, name, comment);
    });
}

void ScriptGenerator::DeclareIntVariable(const std::string& name, const std::string& comment)
{
    DeclareInEachLanguage("int", "int", "Long", name, comment);
}

void ScriptGenerator::DeclareUIntVariable(const std::string& name, const std::string& comment)
{
    DeclareInEachLanguage("unsigned int", "uint", "Long", name, comment);
}

void ScriptGenerator::DeclareFloatVariable(const std::string& name, const std::string& comment)
{
    DeclareInEachLanguage("float", "float", "Single", name, comment);
}

void ScriptGenerator::DeclareStringVariable(const std::string& name, const std::string& comment)
{
    DeclareInEachLanguage("string", "string", "String", name, comment);
}

bool ScriptGenerator::IsDeclared(const std::string& name)
{
    return std::ranges::any_of(Instance().m_formatters,
                               [&](const auto& entry) { return entry.second->IsDeclared(name); });
}

void ScriptGenerator::DeclareTypedArray(const std::string& name)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.DeclareTypedArray(name); });
}

void ScriptGenerator::FillVector(const std::string& name, const StringList& values)
{
    Broadcast([&](IScriptFormatter& formatter) {
        StringList literals;
        for (const std::string& value : values)
            literals.push_back(FormatEnumName(formatter.GetLanguage(), value));
        formatter.FillVector(name, literals);
    });
}

void ScriptGenerator::EmitAssign(const std::string& target, const std::string& value)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.EmitAssign(target, value); });
}

void ScriptGenerator::EmitAssignForLanguage(ScriptLanguage language, const std::string& target,
                                            const std::string& value)
{
    Broadcast([&](IScriptFormatter& formatter) {
        if (formatter.GetLanguage() == language)
            formatter.EmitAssign(target, value);
    });
}

void ScriptGenerator::EmitAssignEnum(const std::string& target, const std::string& enumerator)
{
    Broadcast([&](IScriptFormatter& formatter) {
        formatter.EmitAssign(target, FormatEnumName(formatter.GetLanguage(), enumerator));
    });
}

void ScriptGenerator::EmitGetProperty(const std::string& target, const std::string& object, const std::string& property)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.EmitGetProperty(target, object, property); });
}

void ScriptGenerator::EmitSetProperty(const std::string& object, const std::string& property,
                                      const ScriptArgument& value)
{
    Broadcast([&](IScriptFormatter& formatter) {
        formatter.EmitSetProperty(object, property, ArgumentText(formatter, value), value.kind);
    });
}

void ScriptGenerator::EmitStaticSetProperty(const std::string& className, const std::string& property,
                                            const ScriptArgument& value)
{
    Broadcast([&](IScriptFormatter& formatter) {
        formatter.EmitStaticSetProperty(className, property, ArgumentText(formatter, value), value.kind);
    });
}

void ScriptGenerator::EmitLoad(const std::string& object, const std::string& path)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.EmitLoad(object, path); });
}

void ScriptGenerator::EmitSave(const std::string& object, const std::string& path)
{
    Broadcast([&](IScriptFormatter& formatter) { formatter.EmitSave(object, path); });
}

void ScriptGenerator::EmitMethodCall(const std::string& object, const std::string& method,
                                     const ScriptArguments& arguments, const std::string& result,
                                     const std::string& comment)
{
    EmitMethodCallPerLanguage(object, WithBasicName(method, method), arguments, result, comment);
}

void ScriptGenerator::EmitMethodCallPerLanguage(const std::string& object, const MethodNames& methods,
                                                const ScriptArguments& arguments, const std::string& result,
                                                const std::string& comment)
{
    Broadcast([&](IScriptFormatter& formatter) {
        if (const auto method = methods.find(formatter.GetLanguage()); method != methods.end())
            formatter.EmitMethodCall(object, method->second, ArgumentTexts(formatter, arguments), result, comment);
    });
}

bool LastStep::Repeats(const std::string& object, const std::string& step)
{
    ScriptGenerator::RecordPostponed();
    return !m_step.empty() && step == m_step && ScriptGenerator::StepCount() == m_count &&
           ScriptGenerator::IsDeclared(object);
}

void LastStep::Recorded(const std::string& step)
{
    m_step = step;
    m_count = ScriptGenerator::StepCount();
}

} // namespace Veltrane::AbxVeraZizovi
