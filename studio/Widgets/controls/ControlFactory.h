#pragma once

#include "Widgets/controls/ControlBase.h"
#include "framework/RequestHandler.h"

#include <wx/gbsizer.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

inline constexpr int kControlBorder = 5; ///< around each control of a tool's panel, before FromDIP

/// Where new controls go, and whom they talk to.
struct ControlSite
{
    wxWindow* parent;
    IGenericHandler& handler;
    RequestHandler& requests;
    std::vector<IControl*>& controls; ///< receives each of them
};

/// The bound control that suits the variable's value type and presentation, or null when there is none.
/// Throws `VeraZizoviException` when the catalogue lacks the key.
wxWindow* CreateControl(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key);

/// Puts the control and its label, or its switch, into a row of two columns. False when there is no control.
bool AddVariableRow(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key, wxGridBagSizer& grid,
                    int row, bool leftMargin);

} // namespace Veltrane::AbxVeraZizovi::Widgets
