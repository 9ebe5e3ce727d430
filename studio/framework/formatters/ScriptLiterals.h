#pragma once

#include "core/Zarn.h"
#include "framework/ScriptArgument.h"

#include <string_view>

namespace Veltrane::AbxVeraZizovi
{

/// The text of an argument before its passing mode is applied: its literal, or else the variable's name.
std::string FormatArgumentLiteral(ScriptLanguage language, const ScriptArgument& argument);

std::string FormatBool(ScriptLanguage language, bool flag);
std::string FormatBOOL(ScriptLanguage language, bool flag);
std::string FormatInteger(int integer, ValueKind kind);
/// Two decimals, or the fewest further ones with which the text reads back as the same float.
std::string FormatFloat(ScriptLanguage language, float number);
std::string FormatChar(ScriptLanguage language, char character);
std::string FormatPoint(ScriptLanguage language, PropertyValue::Point point);
std::string FormatQualifiedName(ScriptLanguage language, const std::string& name);
/// A string literal that no character of the path can break out of.
std::string FormatFilePath(ScriptLanguage language, std::string_view path);

/// Every enumerator of the text as C# spells it: "EDragHandle.Edge_x", "EOCRClass._5".
std::string FormatEnumerator(std::string_view text);
std::string FormatEnumName(ScriptLanguage language, const std::string& text);
std::string GetAngleUnitEnumerator(Ambrix::EAngleUnit unit);

/// `text` is "EC24(1, 2, 3)" or "name::EC24(1, 2, 3)". Visual Basic has no pixel literal: for it, this records the
/// statements that fill a variable and gives the variable's name.
std::string FormatPixel(ScriptLanguage language, const std::string& text);
std::string FormatColourThreshold(ScriptLanguage language, const PropertyValue::Colour& colour);

} // namespace Veltrane::AbxVeraZizovi
