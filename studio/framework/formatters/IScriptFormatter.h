#pragma once

#include "framework/ScriptArgument.h"
#include "framework/Text.h"

namespace Veltrane::AbxVeraZizovi
{

/// Where a formatter's text goes. A text may hold line breaks, and a comment carries its own marks.
class IScriptDisplay
{
public:
    virtual ~IScriptDisplay() = default;

    /// Code and comment as one line of the declarations.
    virtual void AddDeclarationLine(const std::string& code, const std::string& comment) = 0;
    /// The comment and then the code, each as a line of the operations unless it is empty.
    /// Once the exception block is there, they go inside it.
    virtual void AddOperationLine(const std::string& code, const std::string& comment, bool indent) = 0;
};

/// Turns recorded steps into the text of one language. Names and values are written unchecked.
class IScriptFormatter
{
public:
    virtual ~IScriptFormatter() = default;

    virtual ScriptLanguage GetLanguage() const = 0;
    virtual std::string GetQuote() const = 0;
    virtual std::string GetCommentOpen() const = 0;
    /// Empty when a comment runs to the end of the line.
    virtual std::string GetCommentClose() const = 0;
    virtual bool HasExceptionBlock() const = 0;
    /// The line that begins the handler of the exception block.
    virtual std::string GetExceptionMarker() const = 0;

    virtual bool IsDeclared(const std::string& name) const = 0;

    /// Forgets the declared names and the exception block.
    virtual void Reset() = 0;
    /// Writes the beginning of a new script.
    virtual void Regenerate() = 0;

    virtual void DeclareInstance(const std::string& className, const std::string& name, bool create) = 0;
    virtual void DeclareInstanceVector(const std::string& className, const std::string& name) = 0;
    virtual void DeclareVariable(const std::string& type, const std::string& name, const std::string& comment) = 0;
    /// An array of unsigned integers, which `FillVector` fills.
    virtual void DeclareTypedArray(const std::string& name) = 0;

    virtual void FillVector(const std::string& name, const StringList& values) = 0;
    virtual void EmitAssign(const std::string& target, const std::string& value) = 0;
    virtual void EmitGetProperty(const std::string& target, const std::string& object, const std::string& property) = 0;
    virtual void EmitMethodCall(const std::string& object, const std::string& method, const StringList& arguments,
                                const std::string& result, const std::string& comment) = 0;
    virtual void EmitSetProperty(const std::string& object, const std::string& property, const std::string& value,
                                 ValueKind kind) = 0;
    virtual void EmitStaticSetProperty(const std::string& className, const std::string& property,
                                       const std::string& value, ValueKind kind) = 0;
    virtual void EmitLoad(const std::string& object, const std::string& path) = 0;
    virtual void EmitSave(const std::string& object, const std::string& path) = 0;

    /// An argument's text in the form of its passing mode.
    virtual std::string ApplyPassingMode(const std::string& text, PassingMode mode, ValueKind kind) const = 0;
};

} // namespace Veltrane::AbxVeraZizovi
