#include "documents/kernel/PkvKrnlView.h"

#include "controls/Controls.h"
#include "controls/NumberField.h"
#include "documents/PkvKrnlDoc.h"
#include "imaging/filters/EKernel.h"
#include "platform/ChildFrame.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <cmath>
#include <limits>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr int kCellDecimals = 2;
constexpr int kGainDecimals = 3;
constexpr int kScrollStep = 10;

/// Unlike a field's own change handler, this one also hears of a text that is no number.
void OnText(NumberField& field, std::function<void()> handler)
{
    field.Edit()->Bind(wxEVT_TEXT, [handler = std::move(handler)](wxCommandEvent& event) {
        event.Skip();
        handler();
    });
}

} // namespace

void PkvKrnlView::Field::Show(float number)
{
    value = number;
    edit->SetValue(number);
}

void PkvKrnlView::Field::Read()
{
    value.reset();
    if (const auto typed = ParseNumber(edit->Edit()->GetValue());
        typed && std::abs(*typed) <= std::numeric_limits<float>::max())
        value = static_cast<float>(*typed);
}

void PkvKrnlView::Field::CopyFrom(const Field& other)
{
    value = other.value;
    edit->Edit()->ChangeValue(other.edit->Edit()->GetValue());
}

PkvKrnlView::PkvKrnlView(wxWindow* parent, PkvKrnlDoc& document)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL),
      View(this, document), m_document(document), m_columns(std::min<int>(document.GetKernel().GetSizeX(), kMaxSide)),
      m_rows(std::min<int>(document.GetKernel().GetSizeY(), kMaxSide))
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    CreateCells();
    CreateSettings();
    LayOutForm();
    ShowKernel();
}

void PkvKrnlView::OnInitialUpdate()
{
    GetFrame().FitToView(GetSizer()->GetMinSize());
    SetScrollRate(kScrollStep, kScrollStep);
}

void PkvKrnlView::CreateCells()
{
    for (int row = 0; row < kMaxSide; ++row)
        for (int column = 0; column < kMaxSide; ++column)
        {
            const bool inside = row < m_rows && column < m_columns;
            auto* edit = new CFloatEdit(
                this, {.decimals = kCellDecimals, .readOnly = !inside || m_document.IsPredefined(), .columns = 6});
            edit->SetName(wxString::Format("Row %d, column %d", row, column));
            edit->Clear();
            edit->Enable(inside);
            OnText(*edit, [this, row, column] { OnCoefficientChanged(row, column); });
            m_cells[row][column].edit = edit;
        }
}

void PkvKrnlView::CreateSettings()
{
    const bool readOnly = m_document.IsPredefined();
    m_gain.edit = new CFloatEdit(this, {.decimals = kGainDecimals, .readOnly = readOnly});
    OnText(*m_gain.edit, [this] {
        m_gain.Read();
        OnValueChanged();
    });
    for (CNumberEdit** field : {&m_offset, &m_outsideValue})
    {
        using Limits = std::numeric_limits<int>;
        *field = new CNumberEdit(this, {.minimum = Limits::min(), .maximum = Limits::max(), .readOnly = readOnly});
        OnText(**field, [this] { OnValueChanged(); });
    }

    // In the order of EKernelRectifier.
    m_rectifier =
        Ui::Choice(this, {"Do not rectify", "Rectify keep negative", "Rectify keep positive", "Rectify absolute"}, 0,
                   [this] { OnValueChanged(); });
    m_rectifier->Enable(!readOnly);
    m_symmetric = Ui::CheckBox(this, "Symmetric", false, [this] { OnSymmetric(); });
    m_symmetric->Enable(!readOnly && m_columns == m_rows);
    m_apply = Ui::Button(this, "Apply", [this] { OnApply(); });
    m_apply->Show(!readOnly);
}

void PkvKrnlView::LayOutForm()
{
    using namespace Ui;

    std::vector<std::vector<Item>> cells(kMaxSide);
    for (int row = 0; row < kMaxSide; ++row)
        for (const Field& cell : m_cells[row])
            cells[row].push_back(cell.edit);

    LayOut(this,
           Column({Group("Kernel data", {Table(cells), Row({"Width", wxString::Format("%d", m_columns), "", "Height",
                                                            wxString::Format("%d", m_rows), Stretch(), m_symmetric})}),
                   Table({{"Gain", Grow(m_gain.edit), "Outside value", m_outsideValue},
                          {"Offset", m_offset, "Rectifier", m_rectifier}}),
                   ButtonRow({m_apply})}));
}

void PkvKrnlView::ShowKernel()
{
    const EKernel& kernel = m_document.GetKernel();
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            m_cells[row][column].Show(kernel.GetKernelData(column, row));
    m_gain.Show(kernel.GetGain());
    m_offset->SetValue(kernel.GetOffset());
    m_outsideValue->SetValue(kernel.GetOutsideValue());
    m_rectifier->SetSelection(kernel.GetRectifier());
    m_apply->Disable();
}

void PkvKrnlView::OnValueChanged()
{
    m_apply->Enable();
}

void PkvKrnlView::OnCoefficientChanged(int row, int column)
{
    m_cells[row][column].Read();
    if (m_symmetric->IsChecked() && row != column)
        m_cells[column][row].CopyFrom(m_cells[row][column]);
    OnValueChanged();
}

void PkvKrnlView::OnSymmetric()
{
    if (m_symmetric->IsChecked())
        for (int row = 0; row < m_rows; ++row)
            for (int column = row + 1; column < m_columns; ++column)
                m_cells[column][row].CopyFrom(m_cells[row][column]);
    OnValueChanged();
}

void PkvKrnlView::OnApply()
{
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (const auto value = m_cells[row][column].value)
                m_document.SetKernelData(column, row, *value);
    if (m_gain.value)
        m_document.SetGain(*m_gain.value);
    if (const auto offset = ParseInteger(m_offset->Edit()->GetValue()))
        m_document.SetOffset(*offset);
    if (const auto outsideValue = ParseInteger(m_outsideValue->Edit()->GetValue()))
        m_document.SetOutsideValue(*outsideValue);
    m_document.SetRectifier(static_cast<EKernelRectifier>(m_rectifier->GetSelection()));
    m_document.SetSymmetric(m_symmetric->IsChecked());
    ShowKernel();
}

} // namespace Veltrane::TalvekStudio
