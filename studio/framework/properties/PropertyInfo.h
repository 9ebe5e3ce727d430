#pragma once

#include <map>
#include <string>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// The two texts of an enumeration's value.
struct StringPair
{
    std::string first;  ///< what the user sees: "Coarse"
    std::string second; ///< what the script says: "EQRCodeScanPrecision_Coarse"
};

/// One part of a composite property, such as the "Width" of "PixelDimensions".
struct SubProperty
{
    std::string name;
    std::string alias;
    bool changed = false;
};

/// What a handler knows of one property: whether the user changed it, its enumeration values and its parts.
class PropertyInfo
{
public:
    void Clear() { *this = {}; }

    /// A name keeps its first entry.
    void AddEnumValue(const std::string& displayName, const StringPair& entry);
    /// The script literal or the display text; empty for an unknown name.
    std::string GetEnumEntryText(const std::string& displayName, bool literal) const;

    void AddSubProperty(const std::string& name, const std::string& alias = {});
    /// Empty past the last part.
    std::string GetSubPropertyName(unsigned index) const;

    /// The flag of a part, or the property's own when `part` is empty or there are no parts.
    bool IsChanged(const std::string& part = {}) const;
    /// A property with parts stays changed until `ClearFlags`, and the named part takes the property's flag.
    void SetChanged(bool changed, const std::string& part = {});
    void ClearFlags();

private:
    bool m_changed = false;
    std::map<std::string, StringPair> m_enumEntries;
    std::vector<SubProperty> m_parts;
};

} // namespace Veltrane::TalvekStudio
