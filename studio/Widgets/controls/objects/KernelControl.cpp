#include "Widgets/controls/objects/KernelControl.h"

#include "controls/Layout.h"

#include <wx/statline.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

constexpr int kLargestHalfSize = 10;
constexpr char kBackground[] = "Background";
constexpr char kDontCare[] = "DontCare";
constexpr char kForeground[] = "Foreground";

/// The value of the enumeration "HitAndMissValue".
int CodeOf(const wxString& cell)
{
    return cell == kForeground ? 2 : cell == kDontCare ? 1 : 0;
}

} // namespace

KernelControl::KernelControl(wxWindow* parent, IGenericHandler& handler)
    : wxPanel(parent), m_handler(handler), m_halfWidth(new SpinControl(this, *this, 1, kLargestHalfSize)),
      m_halfHeight(new SpinControl(this, *this, 1, kLargestHalfSize))
{
    using namespace TalvekStudio::Ui;
    CreateGrid();
    LayOut(this,
           Group(_("Kernel"), {Row({_("Half Width"), m_halfWidth, Stretch(), _("Half Height"), m_halfHeight}),
                               new wxStaticLine(this), Grow(m_grid)}),
           0);
    KernelControl::ApplyToHandler();
}

void KernelControl::CreateGrid()
{
    m_grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(380, 170)));
    m_grid->CreateGrid(0, 0);
    m_grid->SetDefaultColSize(FromDIP(110));
    m_grid->SetDefaultRowSize(FromDIP(34));
    m_grid->SetColLabelSize(FromDIP(25));
    m_grid->SetRowLabelSize(FromDIP(40));
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetTabBehaviour(wxGrid::Tab_Leave);
    m_grid->DisableDragGridSize();

    const wxString choices[] = {kBackground, kForeground, kDontCare};
    m_grid->SetDefaultEditor(new wxGridCellChoiceEditor(std::size(choices), choices));
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED,
                 [this](wxGridEvent& event) { TryOrWarn([&] { SendCell(event.GetRow(), event.GetCol()); }); });
}

void KernelControl::ResetGrid(int halfWidth, int halfHeight)
{
    const wxGridUpdateLocker freezer(m_grid);
    auto* table = new wxGridStringTable(2 * halfHeight + 1, 2 * halfWidth + 1);
    for (int row = 0; row < table->GetNumberRows(); ++row)
        table->SetRowLabelValue(row, wxString() << row - halfHeight);
    for (int column = 0; column < table->GetNumberCols(); ++column)
    {
        table->SetColLabelValue(column, wxString() << column - halfWidth);
        for (int row = 0; row < table->GetNumberRows(); ++row)
            table->SetValue(row, column, kBackground);
    }
    table->SetValue(halfHeight, halfWidth, kForeground);
    m_grid->DisableCellEditControl();
    m_grid->SetTable(table, true);
}

void KernelControl::SendAllCells()
{
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        for (int column = 0; column < m_grid->GetNumberCols(); ++column)
            SendCell(row, column);
}

void KernelControl::SendCell(int row, int column)
{
    m_handler.SetProperty("XCursor", column - m_grid->GetNumberCols() / 2);
    m_handler.SetProperty("YCursor", row - m_grid->GetNumberRows() / 2);
    m_handler.SetProperty("HitAndMissValue", CodeOf(m_grid->GetCellValue(row, column)));
}

bool KernelControl::ApplyToHandler()
{
    const int halfWidth = m_halfWidth->Value(), halfHeight = m_halfHeight->Value();
    ResetGrid(halfWidth, halfHeight);
    const auto send = [&] {
        m_handler.SetProperty("HalfWidth", halfWidth);
        m_handler.SetProperty("HalfHeight", halfHeight);
        SendAllCells();
    };
    return TryOrRevert(*this, send) && UpdateFromHandler();
}

bool KernelControl::UpdateFromHandler()
{
    return TrySilently([this] {
        m_halfWidth->SetValue(m_handler.GetProperty("HalfWidth").integer);
        m_halfHeight->SetValue(m_handler.GetProperty("HalfHeight").integer);
    });
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
