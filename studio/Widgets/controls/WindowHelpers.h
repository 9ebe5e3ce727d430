#pragma once

#include "Widgets/catalogue/ToolDesc.h"

#include <wx/bmpbndl.h>
#include <wx/choice.h>

#include <functional>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// A descriptor's text as the user sees it.
wxString Translate(const std::string& text);

/// From now on the window is enabled exactly while the condition holds.
void EnableWhen(wxWindow* window, std::function<bool()> condition);

/// Both make a list show these names, an enumeration's in the order of their values. A list that shows them already is
/// not touched, so this is safe while it is open; any other loses its selection.
void FillNames(wxChoice& list, const StringList& names);
void FillEnumNames(wxChoice& list, const EnumDesc& enumeration);

/// Makes a list as wide as its longest item.
void FitToItems(wxChoice& list);

/// A list's entry for an ROI is indented. These two go by its title, under which tools and scripts know it.
/// The name is empty when nothing is selected. A name that the list lacks, case counting, changes nothing.
std::string GetChosenName(const wxChoice& list);
bool SelectName(wxChoice& list, const std::string& name);

/// Shows a name, or no selection for an empty one. False when the list lacks the name.
bool ShowName(wxChoice& list, const std::string& name);

/// The pictures of the property controls.
class IconCollection
{
public:
    static constexpr char kNewDocument[] = "newdoc.xpm";
    static constexpr char kOpenDocument[] = "opendoc.xpm";
    static constexpr char kGrayRamp[] = "GrayRampV.xpm";

    /// Throws `VeraZizoviException` for any other name.
    static wxBitmapBundle GetBitmap(const std::string& name);

    /// A button with one of these pictures. Its tip is also its name.
    static wxWindow* CreateButton(wxWindow* parent, const std::string& name, const wxString& tip,
                                  std::function<void()> onClick);
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
