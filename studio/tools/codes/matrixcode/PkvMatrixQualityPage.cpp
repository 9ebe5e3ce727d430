#include "tools/codes/matrixcode/PkvMatrixQualityPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "controls/NumberField.h"
#include "framework/Text.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"
#include "tools/codes/matrixcode/PkvMatrixAutoReadPage.h"
#include "tools/codes/matrixcode/PkvMatrixFrame.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

namespace
{

const wxColour kRed(255, 0, 0);

CColorEdit* ResultField(wxWindow* parent)
{
    return new CColorEdit(parent, {}, wxTE_READONLY | wxTE_RIGHT, 6);
}

} // namespace

PkvMatrixQualityPage::PkvMatrixQualityPage(PkvMatrixFrame& frame)
    : ToolPage(frame, "Print Quality"), m_matrixFrame(frame)
{
    m_computeGrading = CheckBox(this, "Compute Grading", false, [this] {
        m_matrixFrame.MarkChanged("ComputeGrading", true);
        m_apply->Enable();
    });
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rows[row] = {row + 1 < m_rows.size() ? ResultField(this) : nullptr, ResultField(this)};
    m_measured = ResultField(this);

    const auto growthEdit = [this](const char* property) {
        auto* edit = new CFloatEdit(this, {.minimum = -1000, .maximum = 1000, .columns = 6});
        edit->SetForm(this);
        edit->Edit()->Bind(wxEVT_TEXT, [this, edit, property](wxCommandEvent& event) {
            event.Skip();
            OnGrowthTyped(edit, property);
        });
        return edit;
    };
    m_minimum = growthEdit("MinimumPrintGrowth");
    m_nominal = growthEdit("NominalPrintGrowth");
    m_maximum = growthEdit("MaximumPrintGrowth");
    m_apply = Button(this, "Apply", [this] { OnApply(); });
    m_apply->Disable();

    const char* labels[] = {"Symbol Contrast", "Normalized Print Growth", "Axial Non-uniformity",
                            "Unused Error Correction", "Overall"};
    std::vector<std::vector<Item>> table{{{}, "Value", "Grade"}};
    for (std::size_t row = 0; row < m_rows.size(); ++row)
    {
        if (m_rows[row].value)
            m_rows[row].value->SetName(wxString(labels[row]) + " Value");
        m_rows[row].grade->SetName(wxString(labels[row]) + " Grade");
        table.push_back({labels[row], m_rows[row].value, m_rows[row].grade});
    }
    const Item growth = Group(
        "Print Growth Parameters",
        {Table({{"Measured", m_measured}, {"Minimum", m_minimum}, {"Nominal", m_nominal}, {"Maximum", m_maximum}})});
    LayOut(this, Column({Ui::Row({Table(table), Grow(Column({m_computeGrading, growth}))}), ButtonRow({m_apply})}));
    InitializeForm();
}

void PkvMatrixQualityPage::OnGrowthTyped(CFloatEdit* edit, const char* property)
{
    if (!IsFormInitialized() || IsUpdating())
        return;
    m_matrixFrame.MarkChanged(property, CanApplyEdit(edit->Edit()->GetValue().utf8_string()));
    m_apply->Enable();
}

void PkvMatrixQualityPage::OnApply()
{
    m_matrixFrame.ReadPage().Read(); // applies the pages, reads, records and refreshes
    MarkUnsavedChanges();
    m_apply->Disable();
}

void PkvMatrixQualityPage::ApplyToHandler()
{
    MatrixCodeReaderHandler& handler = m_matrixFrame.Handler();
    handler.SetIntIfChanged("ComputeGrading", m_computeGrading->GetValue() ? 1 : 0);
    handler.SetFloatIfChanged("MinimumPrintGrowth", m_minimum->GetValue());
    handler.SetFloatIfChanged("NominalPrintGrowth", m_nominal->GetValue());
    handler.SetFloatIfChanged("MaximumPrintGrowth", m_maximum->GetValue());
}

void PkvMatrixQualityPage::UpdateFromHandler()
{
    MatrixCodeReaderHandler& handler = m_matrixFrame.Handler();
    const bool grading = handler.GetBOOL("ComputeGrading") == 1;
    for (const Row& row : m_rows)
        for (CColorEdit* field : {row.value, row.grade})
            if (field)
                field->Enable(grading);
    m_measured->Enable(grading);
    m_computeGrading->SetValue(grading);
    m_minimum->SetValue(2, handler.GetFloat("MinimumPrintGrowth"));
    m_nominal->SetValue(2, handler.GetFloat("NominalPrintGrowth"));
    m_maximum->SetValue(2, handler.GetFloat("MaximumPrintGrowth"));

    // Without a graded symbol every grade would read F: the fields stay empty instead.
    const EMatrixCode& result = handler.GetResult();
    const bool graded = grading && handler.IsResultGraded() && result.IsFound();
    for (const Row& row : m_rows)
        for (CColorEdit* field : {row.value, row.grade})
            if (field)
                field->ChangeValue({});
    m_measured->ChangeValue({});
    if (!graded)
        return;

    m_measured->ChangeValue(ToWx(AbxVeraZizovi::ToString(result.GetMeasuredPrintGrowth(), 2)));
    const std::pair<float, int> figures[] = {
        {result.GetSymbolContrast(), result.GetSymbolContrastGrade()},
        {result.GetPrintGrowth(), result.GetPrintGrowthGrade()},
        {result.GetAxialNonUniformity(), result.GetAxialNonUniformityGrade()},
        {result.GetUnusedErrorCorrection(), result.GetUnusedErrorCorrectionGrade()},
        {0.f, result.GetOverallGrade()},
    };
    for (std::size_t row = 0; row < m_rows.size(); ++row)
    {
        const wxString letter = GradeText(figures[row].second);
        const wxColour& color = letter == "F" ? kRed : wxNullColour; // the theme's own text colour
        m_rows[row].grade->SetColoredText(color, letter);
        if (m_rows[row].value)
            m_rows[row].value->SetColoredText(color, ToWx(AbxVeraZizovi::ToString(figures[row].first, 2)));
    }
}

} // namespace Veltrane::TalvekStudio
