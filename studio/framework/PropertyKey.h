#pragma once

#include <string>
#include <string_view>

namespace Veltrane::AbxVeraZizovi
{

/// The address of a tool property.
struct PropertyKey
{
    PropertyKey() = default;
    PropertyKey(std::string name, std::string qualifier = {});
    PropertyKey(const char* name) : Name(name) {}

    /// The reverse of `GetFullName`: splits at the first "::".
    static PropertyKey Parse(std::string_view fullName);

    /// "Qualifier::Name", or the name alone.
    std::string GetFullName() const;

    /// The flag that turns this optional property on.
    PropertyKey SwitchKey() const;
    /// The mask of this image property.
    PropertyKey MaskKey() const;
    /// The property that this switch belongs to.
    PropertyKey SwitchBaseKey() const;
    /// The image property that this mask belongs to.
    PropertyKey MaskBaseKey() const;
    /// A copy whose name ends before the first occurrence of `text`.
    PropertyKey CutName(std::string_view text) const;

    bool IsSwitchKey() const;
    bool IsMaskKey() const;

    bool operator==(const PropertyKey&) const = default;

    std::string Name;
    std::string Qualifier; ///< The tool's page that holds the property; empty in a tool of one page.
};

} // namespace Veltrane::AbxVeraZizovi
