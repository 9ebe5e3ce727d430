#include "tools/ocv/PkvOCVGlobalParametersPage.h"

#include "controls/Controls.h"
#include "controls/NumberField.h"
#include "core/Zarn.h"
#include "framework/ScriptGenerator.h"
#include "operations/selection/PkvGrayscaleThrSelectionDlg.h"
#include "platform/Prompts.h"
#include "tools/ocv/PkvOCVFrame.h"
#include "tools/ocv/PkvOCVInspectPage.h"
#include "tools/ocv/PkvOCVLearnPage.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

PkvOCVGlobalParametersPage::PkvOCVGlobalParametersPage(PkvOCVFrame& frame)
    : ToolPage(frame, "Parameters"), m_frame(frame), m_threshold(frame.Ocv().GetInspectionThreshold()),
      m_thresholdText(new wxStaticText(this, wxID_ANY, ThresholdText(m_threshold))),
      m_shift(new CNumberEdit(this, {.minimum = 0, .maximum = 1000, .value = 20, .clamp = true, .spin = true})),
      m_angle(new CFloatEdit(this, {.minimum = 0, .maximum = 180, .value = 5, .decimals = 1, .clamp = true})),
      m_angleUnit(new wxStaticText(this, wxID_ANY, Zarn::GetAngleUnitName()))
{
    m_thresholdText->SetName("Inspection threshold");
    m_shift->SetValue(frame.Ocv().GetShiftTolerance());
    m_angle->SetValue(frame.Ocv().GetAngleTolerance());
    LayOut(this,
           Column({Group("Inspection threshold",
                         {Row({Button(this, "Threshold...", [this] { OpenThresholdDialog(); }), m_thresholdText})}),
                   Group("Tolerances", {Table({{"Shift tolerance", m_shift, "pixels"},
                                               {"Angle tolerance", m_angle, m_angleUnit}})})}));
}

void PkvOCVGlobalParametersPage::OpenThresholdDialog()
{
    PkvImgDoc* document = m_frame.InspectPage().ImageDocument();
    if (!document)
    {
        ShowMessage({"Choose the image to inspect on the Inspect page first.", kApplicationTitle, MessageIcon::Error,
                     MessageButtons::Ok, this});
        return;
    }
    if (!m_thresholdDialog)
    {
        m_thresholdDialog = new PkvGrayscaleThrSelectionDlg(this);
        m_thresholdDialog->SetTitle("OCV inspection threshold detection");
        m_thresholdDialog->OnAccepted([this](int, float) { OnThresholdChanged(); });
        // Cancel keeps the threshold that the page had; the view goes back to what the inspect page shows.
        m_thresholdDialog->OnCancelled([this] { m_frame.InspectPage().UpdatePreview(); });
    }
    m_thresholdDialog->SetSourceImage(document, m_frame.InspectPage().Image());
    m_thresholdDialog->Show();
}

void PkvOCVGlobalParametersPage::OnThresholdChanged()
{
    m_threshold = ChosenThreshold(*m_thresholdDialog);
    m_thresholdText->SetLabel(ThresholdText(m_threshold));
    m_frame.InspectPage().UpdatePreview();
}

void PkvOCVGlobalParametersPage::ApplyTo(EOCV& ocv)
{
    const std::string& name = m_frame.VariableName();
    m_shift->Commit();
    m_angle->Commit();
    ocv.SetInspectionThreshold(m_threshold);
    ocv.SetShiftTolerance(m_shift->GetValue());
    ocv.SetAngleTolerance(m_angle->GetValue());
    if (m_recorded.threshold != m_threshold)
        ScriptGenerator::EmitSetProperty(name, "InspectionThreshold", ThresholdArgument(m_threshold));
    if (m_recorded.shift != ocv.GetShiftTolerance())
        ScriptGenerator::EmitSetProperty(name, "ShiftTolerance", ocv.GetShiftTolerance());
    if (m_recorded.angle != m_angle->GetValue())
        ScriptGenerator::EmitSetProperty(name, "AngleTolerance", m_angle->GetValue());
    m_recorded = {m_threshold, ocv.GetShiftTolerance(), m_angle->GetValue()};
}

void PkvOCVGlobalParametersPage::OnOptionsChanged()
{
    m_angleUnit->SetLabel(Zarn::GetAngleUnitName());
}

} // namespace Veltrane::TalvekStudio
