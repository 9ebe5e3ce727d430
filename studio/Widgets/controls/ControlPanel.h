#pragma once

#include "Widgets/controls/ControlFactory.h"

#include <wx/panel.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// The controls of one page of a tool or of an enumeration: the stacked groups at the left, a grid of the others at the
/// right, and the operation buttons below. It is built once.
class ControlPanel : public wxPanel, public RequestHandler
{
public:
    /// `vertical` puts the stacked groups one above the other.
    ControlPanel(wxWindow* parent, bool centred, bool vertical);

    /// Both throw as `CreateControl` does.
    void BuildFromCategory(IGenericHandler& handler, const CategoryDesc& category);
    void BuildFromGroups(IGenericHandler& handler, const VarGroups& groups, const std::string& qualifier);

    void RefreshStates();
    void UpdateAll();

    /// Freezes and thaws itself, and passes the other requests on.
    int HandleRequest(RequestKind kind, const std::string& name = {}, const std::string& key = {}) override;

private:
    void AddGroup(IGenericHandler& handler, const VarGroupDesc& group, const std::string& qualifier);
    wxSizer* CreateBox(IGenericHandler& handler, const VarGroupDesc& group, const std::string& qualifier);
    /// A control of a stacked group without a box: no label, in the side sizer.
    void AddVariableAlone(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key);
    /// Gives the label columns of the boxes in the grid one width, so that their controls stand in one column.
    void AlignBoxedLabels();
    /// The page's buttons, in a row below everything else; none for a page without operations.
    void AddOperationButtons(IGenericHandler& handler, const CategoryDesc& category);

    std::vector<IControl*> m_controls;
    wxBoxSizer* m_side;
    wxGridBagSizer* m_grid;
    std::vector<wxGridBagSizer*> m_boxGrids; ///< the inner grids of the boxes in `m_grid`, one above the other
    int m_row = 0;                           ///< the next free one of the grid
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
