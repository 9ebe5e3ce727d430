#pragma once

#include "framework/formatters/ScriptFormatterBase.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

class VBScriptFormatter : public ScriptFormatterBase
{
public:
    explicit VBScriptFormatter(IScriptDisplay* display);

    std::string GetCommentOpen() const override { return "'"; }
    std::string GetCommentClose() const override { return ""; }
    std::string GetExceptionMarker() const override { return "On Error GoTo 0"; }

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

private:
    void WriteIncludes() override;
    void WriteExceptionBlock() override;
    void DeclareArray(const std::string& type, const std::string& name, const std::string& comment);
    std::string ThroughModuleInstance(const std::string& text);
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
