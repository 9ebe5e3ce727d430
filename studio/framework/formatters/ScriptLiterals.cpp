#include "framework/formatters/ScriptLiterals.h"

#include "framework/ScriptGenerator.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using enum ScriptLanguage;

/// Characters beyond ASCII, in UTF-8, that end a line or a string literal in C# or Visual Basic.
struct WideDelimiter
{
    std::string_view bytes;
    int code;
};
constexpr WideDelimiter kWideDelimiters[] = {{"\xC2\x85", 0x85},       {"\xE2\x80\xA8", 0x2028},
                                             {"\xE2\x80\xA9", 0x2029}, {"\xE2\x80\x9C", 0x201C},
                                             {"\xE2\x80\x9D", 0x201D}, {"\xEF\xBC\x82", 0xFF02}};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(char c)
{
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsControl(char c)
{
    return (c >= 0 && c < ' ') || c == '\x7F';
}

bool IsPrintableAscii(char c)
{
    return c >= ' ' && c <= '~';
}

/// A character of a literal, written by its number.
std::string EscapeByCode(ScriptLanguage language, int code)
{
    char text[32];
    std::snprintf(text, sizeof text,
                  language == Cpp      ? "\\%03o"
                  : language == CSharp ? "\\u%04X"
                                       : "\" & ChrW(%d) & \"",
                  code);
    return text;
}

/// One byte of a literal that is delimited by `quote`.
std::string Escape(ScriptLanguage language, char c, char quote)
{
    if (language != VisualBasic)
    {
        if (c == quote || c == '\\')
            return {'\\', c};
        if (c == '\n')
            return "\\n";
    }
    else if (c == quote)
        return {c, c};
    return IsControl(c) ? EscapeByCode(language, c) : std::string{c};
}

const WideDelimiter* FindWideDelimiter(std::string_view text)
{
    for (const WideDelimiter& delimiter : kWideDelimiters)
        if (text.starts_with(delimiter.bytes))
            return &delimiter;
    return nullptr;
}

std::string ExactDecimals(float number)
{
    for (int decimals = 2;; ++decimals)
    {
        std::string text = ToString(number, decimals);
        float read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        if (read == number)
            return text;
    }
}

std::string FormatNonFinite(ScriptLanguage language, float number)
{
    if (language == Cpp)
        return std::isnan(number) ? "NAN" : number > 0 ? "INFINITY" : "-INFINITY";
    const std::string type = language == CSharp ? "float." : "Single.";
    return type + (std::isnan(number) ? "NaN" : number > 0 ? "PositiveInfinity" : "NegativeInfinity");
}

/// Declares a Visual Basic variable and records the assignment of the pixel's components to it.
std::string FillPixelVariable(std::string variable, const std::string& pixel)
{
    const std::size_t open = pixel.find('(');
    const std::size_t close = open == pixel.npos ? open : pixel.find_first_not_of("0123456789, ", open + 1);
    if (close == pixel.npos || pixel[close] != ')')
        return pixel;

    std::size_t start = open;
    while (start > 0 && IsWordCharacter(pixel[start - 1]))
        --start;
    const std::string className = pixel.substr(start, open - start);
    const std::string components = pixel.substr(open + 1, close - open - 1);
    if (variable.empty())
        variable = "pixel" + className;

    ScriptGenerator::DeclareVariableForLanguage(VisualBasic, className, variable);
    if (Contains(className, "EBW"))
        ScriptGenerator::EmitAssignForLanguage(VisualBasic, variable + ".Value", components);
    else if (std::ranges::count(components, ',') >= 2)
    {
        std::istringstream list(components);
        std::string component;
        for (const char* member : {".C0", ".C1", ".C2"})
            if (std::getline(list, component, ','))
                ScriptGenerator::EmitAssignForLanguage(VisualBasic, variable + member, component);
    }
    return variable;
}

} // namespace

std::string FormatArgumentLiteral(ScriptLanguage language, const ScriptArgument& argument)
{
    const PropertyValue& value = argument.value;
    if (argument.mode != PassingMode::ByValue)
        return StripListPrefix(value.text);

    switch (argument.kind)
    {
    case ValueKind::Bool: return FormatBool(language, value.flag);
    case ValueKind::IntegerBool: return FormatBOOL(language, value.flag);
    case ValueKind::Int32:
    case ValueKind::UInt32:
    case ValueKind::Threshold: return FormatInteger(value.integer, argument.kind);
    case ValueKind::Float: return FormatFloat(language, value.number);
    case ValueKind::Char: return FormatChar(language, static_cast<char>(value.integer));
    case ValueKind::QualifiedName: return FormatQualifiedName(language, value.text);
    case ValueKind::FilePath: return FormatFilePath(language, value.text);
    case ValueKind::Enum:
    case ValueKind::StringEnum:
    case ValueKind::TriggerEnum: return FormatEnumName(language, value.text);
    case ValueKind::Point: return FormatPoint(language, value.point);
    case ValueKind::Pixel: return FormatPixel(language, value.text);
    case ValueKind::SingleColourThreshold:
    case ValueKind::RangeColourThreshold: return FormatColourThreshold(language, value.colour);
    default: return StripListPrefix(value.text);
    }
}

std::string FormatBool(ScriptLanguage language, bool flag)
{
    if (language == VisualBasic)
        return flag ? "True" : "False";
    return flag ? "true" : "false";
}

std::string FormatBOOL(ScriptLanguage language, bool flag)
{
    if (language == Cpp)
        return flag ? "TRUE" : "FALSE";
    return FormatBool(language, flag);
}

std::string FormatInteger(int integer, ValueKind kind)
{
    return kind == ValueKind::UInt32 ? std::to_string(static_cast<unsigned>(integer)) : ToString(integer);
}

std::string FormatFloat(ScriptLanguage language, float number)
{
    if (!std::isfinite(number))
        return FormatNonFinite(language, number);
    return ExactDecimals(number) + (language == VisualBasic ? "" : "f");
}

std::string FormatChar(ScriptLanguage language, char character)
{
    const int code = static_cast<unsigned char>(character);
    if (language == VisualBasic)
        return IsPrintableAscii(character) ? "Asc(\"" + Escape(language, character, '"') + "\")" : ToString(code);
    return "'" + (IsPrintableAscii(character) ? Escape(language, character, '\'') : EscapeByCode(language, code)) + "'";
}

std::string FormatPoint(ScriptLanguage language, PropertyValue::Point point)
{
    // C++ narrows a double by itself, C# does not.
    const auto coordinate = [language](float number) {
        return language == Cpp && std::isfinite(number) ? ExactDecimals(number) : FormatFloat(language, number);
    };
    const std::string creation = language == Cpp ? "" : language == CSharp ? "new " : "New ";
    return creation + "EPoint(" + coordinate(point.x) + "," + coordinate(point.y) + ")";
}

std::string FormatQualifiedName(ScriptLanguage language, const std::string& name)
{
    return language == CSharp ? ConvertScopeSeparators(name) : name;
}

std::string FormatFilePath(ScriptLanguage language, std::string_view path)
{
    std::string literal = "\"";
    while (!path.empty())
    {
        const WideDelimiter* wide = language == Cpp ? nullptr : FindWideDelimiter(path);
        literal += wide ? EscapeByCode(language, wide->code) : Escape(language, path.front(), '"');
        path.remove_prefix(wide ? wide->bytes.size() : 1);
    }
    return literal + "\"";
}

std::string FormatEnumerator(std::string_view text)
{
    std::string spelled;
    bool separated = false; // the current enumerator has its "."
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '_' && !separated)
            spelled += i + 1 < text.size() && IsDigit(text[i + 1]) ? "._" : ".";
        else
            spelled += text[i];
        separated = text[i] == '_' || (separated && IsWordCharacter(text[i]));
    }
    return spelled;
}

std::string FormatEnumName(ScriptLanguage language, const std::string& text)
{
    return language == CSharp ? FormatEnumerator(text) : text;
}

std::string GetAngleUnitEnumerator(Ambrix::EAngleUnit unit)
{
    constexpr const char* kEnumerators[] = {"EAngleUnit_Revolutions", "EAngleUnit_Radians", "EAngleUnit_Degrees",
                                            "EAngleUnit_Grades"};
    return kEnumerators[unit];
}

std::string FormatPixel(ScriptLanguage language, const std::string& text)
{
    const auto [variable, pixel] = SplitScope(text);
    if (language == VisualBasic)
        return FillPixelVariable(variable, pixel);
    return language == CSharp ? "new " + pixel : pixel;
}

std::string FormatColourThreshold(ScriptLanguage language, const PropertyValue::Colour& colour)
{
    return FormatPixel(language,
                       "EC24(" + ToString(colour[2]) + ", " + ToString(colour[1]) + " ," + ToString(colour[0]) + ")");
}

} // namespace Veltrane::AbxVeraZizovi
