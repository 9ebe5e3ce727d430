#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace Veltrane::AbxVeraZizovi
{

/// Says which field of a `PropertyValue` counts, and how a script writes it.
enum class ValueKind
{
    Bool = 0,                   ///< flag
    IntegerBool = 1,            ///< flag; the library's BOOL
    Int32 = 2,                  ///< integer
    UInt32 = 3,                 ///< integer
    Float = 4,                  ///< number
    Char = 5,                   ///< integer
    QualifiedName = 6,          ///< text, written as it is
    FilePath = 7,               ///< text
    Enum = 8,                   ///< integer in a tool handler, the enumerator's text in a script argument
    StringEnum = 9,             ///< text
    TriggerEnum = 10,           ///< as Enum; choosing a value starts an action
    Point = 11,                 ///< point
    Image = 12,                 ///< text: a name of the image list
    Pixel = 13,                 ///< text, such as "EBW8(128)"
    Rgb = 14,                   ///< triple
    Vector = 15,                ///< text: a name of the vector list
    Kernel = 19,                ///< none: its parts have keys of their own
    Threshold = 21,             ///< integer
    SingleColourThreshold = 22, ///< colour
    RangeColourThreshold = 23,  ///< colour
    Object = 24,                ///< text: the name of a script variable
    None = 25
};

/// One value of a tool property. Its `ValueKind` travels beside it.
struct PropertyValue
{
    struct Point
    {
        float x = 0;
        float y = 0;
        bool operator==(const Point&) const = default;
    };

    /// Blue, green, red.
    using Colour = std::array<std::uint8_t, 3>;

    PropertyValue() = default;
    PropertyValue(int value) : integer(value) {}
    PropertyValue(unsigned value) : integer(static_cast<int>(value)) {}
    PropertyValue(float value) : number(value) {}
    PropertyValue(bool value) : flag(value) {}
    PropertyValue(std::string value) : text(std::move(value)) {}
    PropertyValue(const char* value) : text(value) {}

    void Clear() { *this = {}; }
    bool operator==(const PropertyValue&) const = default;

    int integer = 0;
    float number = 0;
    bool flag = false;
    std::string text;
    Point point;
    std::array<float, 3> triple{};
    Colour colour{};
};

} // namespace Veltrane::AbxVeraZizovi
