#pragma once

#include "framework/formatters/ScriptFormatterBase.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

class CppScriptFormatter : public ScriptFormatterBase
{
public:
    explicit CppScriptFormatter(IScriptDisplay* display);

    std::string GetCommentOpen() const override { return "/*"; }
    std::string GetCommentClose() const override { return "*/"; }
    std::string GetExceptionMarker() const override { return "catch(const EException&)"; }

    void DeclareInstance(const std::string& className, const std::string& name, bool create) override;
    void DeclareInstanceVector(const std::string& className, const std::string& name) override;
    void DeclareVariable(const std::string& type, const std::string& name, const std::string& comment) override;
    void DeclareTypedArray(const std::string& name) override;

    void FillVector(const std::string& name, const StringList& values) override;
    void EmitAssign(const std::string& target, const std::string& value) override;
    void EmitGetProperty(const std::string& target, const std::string& object, const std::string& property) override;
    void EmitMethodCall(const std::string& object, const std::string& method, const StringList& arguments,
                        const std::string& result, const std::string& comment) override;
    void EmitSetProperty(const std::string& object, const std::string& property, const std::string& value,
                         ValueKind kind) override;
    void EmitStaticSetProperty(const std::string& className, const std::string& property, const std::string& value,
                               ValueKind kind) override;
    std::string ApplyPassingMode(const std::string& text, PassingMode mode, ValueKind kind) const override;

protected:
    CppScriptFormatter(IScriptDisplay* display, ScriptLanguage language);

    virtual void DeclareVector(const std::string& elementType, const std::string& name, const std::string& comment);
    void WriteIncludes() override;
    void WriteExceptionBlock() override;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
