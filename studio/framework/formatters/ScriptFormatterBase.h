#pragma once

#include "framework/formatters/IScriptFormatter.h"

#include <set>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// What the languages share. A formatter is registered with the script generator for as long as it lives.
class ScriptFormatterBase : public IScriptFormatter
{
public:
    ScriptFormatterBase(const ScriptFormatterBase&) = delete;
    ScriptFormatterBase& operator=(const ScriptFormatterBase&) = delete;
    ~ScriptFormatterBase() override;

    ScriptLanguage GetLanguage() const override { return m_language; }
    std::string GetQuote() const override { return "\""; }
    bool HasExceptionBlock() const override { return m_exceptionBlock; }

    bool IsDeclared(const std::string& name) const override { return m_declaredNames.contains(name); }
    void Reset() override;
    void Regenerate() override;
    void EmitLoad(const std::string& object, const std::string& path) override;
    void EmitSave(const std::string& object, const std::string& path) override;

protected:
    /// "kernel1(1,1)" as "kernel1" and "(1,1)".
    struct Declarator
    {
        explicit Declarator(const std::string& text);
        std::string name;
        std::string arguments;
    };

    /// `lineComment` opens a comment that runs to the end of the line.
    ScriptFormatterBase(IScriptDisplay* display, ScriptLanguage language, std::string lineComment);

    /// The lines under the banner of the declarations.
    virtual void WriteIncludes() = 0;
    virtual void WriteExceptionBlock() = 0;

    /// Writes a declaration, unless its name has one already.
    void Declare(const std::string& name, const std::string& code, const std::string& comment = {});
    /// Writes an indented statement under its comment.
    void Write(const std::string& code, const std::string& comment = {});
    IScriptDisplay& Display() { return *m_display; }

    /// "object.member", or the member alone.
    static std::string Member(const std::string& object, const std::string& member);
    /// A property in a language that has properties, where the object's first ".Get" loses its "Get".
    static std::string PropertyOf(std::string object, const std::string& property);

private:
    void WriteAngleUnit();

    IScriptDisplay* m_display;
    ScriptLanguage m_language;
    std::string m_lineComment;
    std::set<std::string> m_declaredNames;
    bool m_exceptionBlock = false;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
