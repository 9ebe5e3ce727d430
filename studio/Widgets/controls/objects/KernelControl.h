#pragma once

#include "Widgets/controls/ValueControls.h"

#include <wx/grid.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Edits the structuring element of the hit-and-miss tool, which it sends to the handler cell by cell.
class KernelControl final : public wxPanel, public IControl
{
public:
    /// Gives the handler a kernel of 3 x 3.
    KernelControl(wxWindow* parent, IGenericHandler& handler);

    /// Sends a new kernel of the chosen size: background around a foreground centre.
    bool ApplyToHandler() override;
    /// Reads the size alone.
    bool UpdateFromHandler() override;
    bool RefreshState() override { return UpdateFromHandler(); }

private:
    void CreateGrid();
    void ResetGrid(int halfWidth, int halfHeight);
    void SendAllCells();
    void SendCell(int row, int column);

    IGenericHandler& m_handler;
    SpinControl* m_halfWidth;
    SpinControl* m_halfHeight;
    wxGrid* m_grid = nullptr;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
