#pragma once

#include "framework/formatters/CppScriptFormatter.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Replaces what C# writes differently from C++.
class CSharpScriptFormatter : public CppScriptFormatter
{
public:
    explicit CSharpScriptFormatter(IScriptDisplay* display);

    std::string GetExceptionMarker() const override { return "catch(EException)"; }

    void DeclareInstance(const std::string& className, const std::string& name, bool create) override;
    void DeclareTypedArray(const std::string& name) override;

    void FillVector(const std::string& name, const StringList& values) override;
    void EmitGetProperty(const std::string& target, const std::string& object, const std::string& property) override;
    void EmitMethodCall(const std::string& object, const std::string& method, const StringList& arguments,
                        const std::string& result, const std::string& comment) override;
    void EmitSetProperty(const std::string& object, const std::string& property, const std::string& value,
                         ValueKind kind) override;
    void EmitStaticSetProperty(const std::string& className, const std::string& property, const std::string& value,
                               ValueKind kind) override;
    std::string ApplyPassingMode(const std::string& text, PassingMode mode, ValueKind kind) const override;

private:
    void DeclareVector(const std::string& elementType, const std::string& name, const std::string& comment) override;
    void WriteIncludes() override;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
