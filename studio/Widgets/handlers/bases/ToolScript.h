#pragma once

#include "Widgets/handlers/bases/IGenericHandler.h"
#include "framework/ScriptGenerator.h"

// Records steps whose arguments are the current values of a tool's properties:
//
//     EmitToolCall(*this, GetName(), "Apply", {{"SourceImage", PassingMode::ByReference}, "Threshold"});
//
// A key that the tool does not have throws VeraZizoviException.

namespace Veltrane::AbxVeraZizovi
{

/// A property as an argument. By value it is the value's literal. Otherwise it is the image or vector that the value
/// names, or a variable named like the property with a small first letter.
struct ArgumentKey
{
    ArgumentKey(PropertyKey key, PassingMode mode = PassingMode::ByValue) : key(std::move(key)), mode(mode) {}
    ArgumentKey(const char* name, PassingMode mode = PassingMode::ByValue) : key(name), mode(mode) {}

    PropertyKey key;
    PassingMode mode;
};

using ArgumentKeys = std::vector<ArgumentKey>;

void EmitToolCall(IGenericHandler& handler, const std::string& object, const std::string& method,
                  const ArgumentKeys& keys, const std::string& result = {}, const std::string& comment = {});
void EmitToolCallPerLanguage(IGenericHandler& handler, const std::string& object, const MethodNames& methods,
                             const ArgumentKeys& keys, const std::string& result = {}, const std::string& comment = {});
void EmitToolSetProperty(IGenericHandler& handler, const std::string& object, const PropertyKey& key,
                         PassingMode mode = PassingMode::ByValue);

/// A value of an enumeration variable as C++ spells it: "ECannyThresholdingMode_Relative".
std::string FormatEnumLiteral(const PropertyKey& key, int value, const IGenericHandler& handler);

} // namespace Veltrane::AbxVeraZizovi
