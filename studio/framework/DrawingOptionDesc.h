#pragma once

#include "framework/Text.h"

#include <map>

namespace Veltrane::AbxVeraZizovi
{

namespace Widgets
{

/// Something that the user can switch on: a drawing, or a column of a result list.
struct Option
{
    bool Checked = false;
    bool Available = true; ///< offered to the user
};

} // namespace Widgets

/// An option that stands for a value of an enumeration, such as the feature in a column.
struct EnumOption : Widgets::Option
{
    int Value = 0;
    ValueKind ValueType = ValueKind::None;
};

/// The sample drawn beside a drawing option.
enum class MarkerKind
{
    Line = 1,
    Plus = 2,
    Cross = 3
};

struct DrawingOption : EnumOption
{
    /// `code` is the number by which the tool recognises the drawing.
    DrawingOption(int code, int colourIndex, MarkerKind marker) : ColourIndex(colourIndex), Marker(marker)
    {
        Value = code;
    }

    int ColourIndex; ///< a pen of the `ResourceManager`
    MarkerKind Marker;
};

/// What a tool can draw of its results, by name.
struct DrawingOptionDesc
{
    /// False for an unknown name. A check option hides a colour option of the same name.
    bool IsOptionChecked(const std::string& name) const;
    /// Checks the named options and no others. Unknown names are ignored.
    void SetCheckedOptions(const StringList& names);

    std::map<std::string, Widgets::Option> CheckOptions;
    std::map<std::string, DrawingOption> ColourOptions;
    StringList CheckOrder; ///< the order in which the check options are shown
    StringList Notes;      ///< shown under the options
};

} // namespace Veltrane::AbxVeraZizovi
