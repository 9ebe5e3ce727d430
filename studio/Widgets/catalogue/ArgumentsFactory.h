#pragma once

#include "Widgets/catalogue/ToolDesc.h"

namespace Veltrane::AbxVeraZizovi
{

/// Property values by the full names of their keys.
using ValueMap = std::map<std::string, PropertyValue>;

class ArgumentsFactory
{
public:
    /// The starting value of each variable that the handler does not manage itself, with its switch and its mask.
    static ValueMap BuildDefaults(const ToolDesc& tool);
};

} // namespace Veltrane::AbxVeraZizovi
