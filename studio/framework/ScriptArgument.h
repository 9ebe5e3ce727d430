#pragma once

#include "framework/PropertyValue.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Veltrane::AbxVeraZizovi
{

enum class ScriptLanguage
{
    Cpp = 0,
    VisualBasic = 1,
    CSharp = 2
};

enum class PassingMode
{
    ByValue = 0,      ///< the value's literal
    ByReference = 1,  ///< a variable's name; C# adds "ref" for value types
    ByAddress = 2,    ///< "&name" in C++, and a null reference for an empty name
    Dereferenced = 3, ///< "*name" in C++
    Expanded = 4      ///< in a tool call, one variable for each component of a point or a triple
};

/// One argument of a recorded call. Booleans, integers and floats convert by themselves; `Arg` makes the others.
struct ScriptArgument
{
    ScriptArgument(PropertyValue value, ValueKind kind, PassingMode mode = PassingMode::ByValue)
        : value(std::move(value)), kind(kind), mode(mode)
    {
    }
    ScriptArgument(bool flag) : ScriptArgument(flag, ValueKind::Bool) {}
    ScriptArgument(int integer) : ScriptArgument(integer, ValueKind::Int32) {}
    ScriptArgument(unsigned integer) : ScriptArgument(integer, ValueKind::UInt32) {}
    ScriptArgument(float number) : ScriptArgument(number, ValueKind::Float) {}

    /// Texts, pointers and enumerators would be recorded as "true" or as a bare number.
    template <class T>
    ScriptArgument(T, std::enable_if_t<std::is_pointer_v<T> || std::is_enum_v<T>>* = nullptr) = delete;

    PropertyValue value;
    ValueKind kind;
    PassingMode mode;
};

using ScriptArguments = std::vector<ScriptArgument>;

/// The arguments that are more than a number, each with its C++ form.
namespace Arg
{

/// `&name`, or `NULL` for an empty name.
ScriptArgument Address(std::string name);
/// `name`, for an object.
ScriptArgument Reference(std::string name);
/// `name`, for a variable that the call fills: C# writes `ref name`.
ScriptArgument Output(std::string name);
/// `*name`
ScriptArgument Dereference(std::string name);
/// A variable or a qualified name, as it is.
ScriptArgument Name(std::string text);
/// An enumerator, or several joined by operators: `EDragHandle_Edge_x | EDragHandle_Edge_X`.
ScriptArgument Enum(std::string text);
/// A quoted text, such as a file's path.
ScriptArgument Path(std::string path);
/// `TRUE` or `FALSE`
ScriptArgument IntegerBool(bool flag);
/// `'A'`
ScriptArgument Char(char character);
/// `EPoint(120.00,85.50)`
ScriptArgument Point(float x, float y);
/// A pixel as C++ writes it: `EBW8(128)`. Visual Basic passes it in a variable, so two pixels of one call need names of
/// their own: "low::EC24(1, 2, 3)".
ScriptArgument Pixel(std::string text);

} // namespace Arg
} // namespace Veltrane::AbxVeraZizovi
