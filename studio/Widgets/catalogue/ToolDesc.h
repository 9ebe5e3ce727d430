#pragma once

#include "documents/lists/ObjectTypes.h"
#include "framework/PropertyKey.h"
#include "framework/Text.h"

#include <map>
#include <optional>

// A tool is described by data: its pages, their groups, and the groups' variables. The panel builds a control for each
// variable, and the handler takes its default values from them. Each FindVariable gives null for an unknown key.

namespace Veltrane::AbxVeraZizovi
{

/// Chooses among the controls of one value type.
enum class PresentationKind
{
    CheckBox = 0,   ///< for an enumeration of two values
    ChoiceBook = 3, ///< a choice list with a page for each value
    RadioBook = 4,  ///< radio buttons with a page for each value
    GreyThreshold = 7,
    SubDialog = 8, ///< a text field with a button that opens a dialog
    SubRoi = 9,
    Hidden = 10,
    Default = 11
};

struct VariableDesc;

struct VarGroupDesc
{
    void AddVariable(VariableDesc variable);
    /// Looks at the key's name alone, and also on the pages of enumerations.
    const VariableDesc* FindVariable(const PropertyKey& key) const;

    std::string Title;
    bool Stacked = false; ///< placed in the page's side sizer, not in its grid
    bool Boxed = true;
    bool Margin = true; ///< the rows have a left border
    std::vector<VariableDesc> Variables;
};

using VarGroups = std::vector<VarGroupDesc>;
/// The groups that are shown while a value is chosen, by the value's name.
using EnumPages = std::map<std::string, VarGroups>;

struct EnumDesc
{
    /// The value must be one of `Values`.
    const std::string& GetValueName(int value) const { return Values.at(value); }
    /// -1 for an unknown name.
    int GetValue(const std::string& name) const;
    /// A value keeps its first page.
    void AddPage(const std::string& valueName, VarGroups groups);

    int Default = 0;
    std::string Name; ///< "E" + Name + "_" + value name is the script literal; if empty, the variable's name stands in
    std::map<int, std::string> Values;
    EnumPages Pages;
};

/// An enumeration whose values are the names of its pages.
struct EnumStrDesc
{
    void AddPage(const std::string& valueName, VarGroups groups);

    std::string Default;
    EnumPages Pages;
};

struct FloatRangeDesc
{
    float Default = 0;
    float Minimum = 0;
    float Maximum = 0;
    bool Percent = false;
};

struct IntRangeDesc
{
    int Default = 0;
    int Minimum = 0;
    int Maximum = 0;
};

struct RgbStyleDesc
{
    bool PairedComponents = false; ///< the fields are "RG", "GB" and "BR"
    bool ShowColourSample = false;
};

/// The value of a destination that is the source itself.
inline constexpr char kSameAsSource[] = "Source::0";

/// Which images an image property accepts.
struct ImageTypeRule
{
    /// The key of `AcceptedTypes` for a property that is itself the tool's source.
    static constexpr auto kSourceItself = static_cast<ImageType>(12);

    /// By the type of the tool's source. With any other source the property cannot be filled.
    std::map<ImageType, ImageTypes> AcceptedTypes;
    bool SameAsSourceAllowed = false;
    bool MaskAllowed = false; ///< the property has a `MaskKey`
};

/// One property of a tool.
struct VariableDesc
{
    /// The pages of an enumeration or a string enumeration; null for any other variable.
    const EnumPages* GetPages() const;

    ValueKind ValueType = ValueKind::None;
    std::string Name;
    std::string Label;
    std::string Description; ///< a help text
    PresentationKind Presentation = PresentationKind::Default;
    bool ReadOnly = false;
    bool ManagedByHandler = true; ///< the handler keeps the value itself, outside its value map
    bool Switchable = false;      ///< the property has a `SwitchKey`, shown in place of the label
    bool FullRow = false;         ///< the control spans both columns and has no label

    std::optional<bool> DefaultBool;
    std::optional<EnumDesc> Enum;
    std::optional<EnumStrDesc> EnumStr;
    std::optional<FloatRangeDesc> FloatRange;
    std::optional<IntRangeDesc> IntRange;
    std::optional<std::string> DefaultText;
    std::optional<std::map<ImageType, VectorTypes>> VectorRule; ///< by the type of the tool's source
    std::optional<ImageTypeRule> ImageRule;
    std::optional<RgbStyleDesc> RgbStyle;
    std::optional<PropertyValue::Colour> DefaultColour;
};

/// One page of a tool.
class CategoryDesc
{
public:
    /// The name is the tab's text and the qualifier of the page's keys; it is empty in a tool of one page.
    CategoryDesc(std::string name, bool vertical) : m_name(std::move(name)), m_vertical(vertical) {}

    const std::string& GetName() const { return m_name; }
    /// Whether the stacked groups lie one above the other.
    bool IsVertical() const { return m_vertical; }
    /// The buttons at the bottom of the page.
    const StringList& GetOperations() const { return m_operations; }
    void SetOperations(StringList operations) { m_operations = std::move(operations); }
    const VarGroups& GetVarGroups() const { return m_groups; }
    void AddVarGroup(VarGroupDesc group) { m_groups.push_back(std::move(group)); }

    const VariableDesc* FindVariable(const PropertyKey& key) const;

private:
    std::string m_name;
    bool m_vertical;
    StringList m_operations;
    VarGroups m_groups;
};

class ToolDesc
{
public:
    /// The key is empty for a tool without a source of its own.
    explicit ToolDesc(PropertyKey sourceImageKey) : m_sourceImageKey(std::move(sourceImageKey)) {}

    const PropertyKey& GetSourceImageKey() const { return m_sourceImageKey; }
    /// The buttons below the whole dialog.
    const StringList& GetOperations() const { return m_operations; }
    void SetOperations(StringList operations) { m_operations = std::move(operations); }
    const std::vector<CategoryDesc>& GetCategories() const { return m_categories; }
    void AddCategory(CategoryDesc category) { m_categories.push_back(std::move(category)); }
    bool HasSeveralCategories() const { return m_categories.size() > 1; }

    /// Searches the page that the qualifier names, or the only page.
    const VariableDesc* FindVariable(const PropertyKey& key) const;

private:
    PropertyKey m_sourceImageKey;
    StringList m_operations;
    std::vector<CategoryDesc> m_categories;
};

} // namespace Veltrane::AbxVeraZizovi
