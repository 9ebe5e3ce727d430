#pragma once

class wxItemContainer;

namespace Veltrane::Ambrix
{
class EColorLookup;
}

namespace Veltrane::TalvekStudio
{

/// A window of the kind ColorLookup also implements this.
class ColorLookupWindow
{
public:
    virtual ~ColorLookupWindow() = default;
    virtual Ambrix::EColorLookup& Lookup() = 0;
};

inline constexpr int kNoColorLookup = -1;

/// The slot of the window that holds the lookup, or kNoColorLookup. Safe for the address of a deleted lookup.
int FindColorLookupIndex(const Ambrix::EColorLookup* lookup);

/// Runs the command "New Color Lookup Table" and gives its lookup. False, with `lookup` unchanged, when none was made.
bool CreateColorLookup(Ambrix::EColorLookup*& lookup);

/// Lists the lookups by name, in slot order, and selects one of them or none. The items' data are EColorLookup
/// pointers.
void FillColorLookupCombo(wxItemContainer* list, const Ambrix::EColorLookup* selected);

/// Replaces a lookup that no window holds by that of the first window, or by null.
void ValidateColorLookup(Ambrix::EColorLookup*& lookup);

} // namespace Veltrane::TalvekStudio
