#include "framework/DrawingOptionDesc.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi
{

bool DrawingOptionDesc::IsOptionChecked(const std::string& name) const
{
    if (CheckOptions.contains(name))
        return CheckOptions.at(name).Checked;
    return ColourOptions.contains(name) && ColourOptions.at(name).Checked;
}

void DrawingOptionDesc::SetCheckedOptions(const StringList& names)
{
    for (auto& [name, option] : CheckOptions)
        option.Checked = std::ranges::count(names, name) != 0;
    for (auto& [name, option] : ColourOptions)
        option.Checked = std::ranges::count(names, name) != 0 && !CheckOptions.contains(name);
}

} // namespace Veltrane::AbxVeraZizovi
