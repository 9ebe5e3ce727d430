#include "framework/PropertyKey.h"

#include "framework/Text.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

constexpr char kSwitchSuffix[] = ".Switch";
constexpr char kMaskSuffix[] = ".Mask";

} // namespace

PropertyKey::PropertyKey(std::string name, std::string qualifier)
    : Name(std::move(name)), Qualifier(std::move(qualifier))
{
}

PropertyKey PropertyKey::Parse(std::string_view fullName)
{
    ScopedName parts = SplitScope(fullName);
    return {std::move(parts.name), std::move(parts.scope)};
}

std::string PropertyKey::GetFullName() const
{
    return Qualifier.empty() ? Name : Qualifier + "::" + Name;
}

PropertyKey PropertyKey::SwitchKey() const
{
    return {Name + kSwitchSuffix, Qualifier};
}

PropertyKey PropertyKey::MaskKey() const
{
    return {Name + kMaskSuffix, Qualifier};
}

PropertyKey PropertyKey::SwitchBaseKey() const
{
    return CutName(kSwitchSuffix);
}

PropertyKey PropertyKey::MaskBaseKey() const
{
    return CutName(kMaskSuffix);
}

PropertyKey PropertyKey::CutName(std::string_view text) const
{
    return {Name.substr(0, Name.find(text)), Qualifier};
}

bool PropertyKey::IsSwitchKey() const
{
    return Contains(Name, kSwitchSuffix);
}

bool PropertyKey::IsMaskKey() const
{
    return Contains(Name, kMaskSuffix);
}

} // namespace Veltrane::AbxVeraZizovi
