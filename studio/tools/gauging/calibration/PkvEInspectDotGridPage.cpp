#include "tools/gauging/calibration/PkvEInspectDotGridPage.h"

#include "controls/NumberField.h"
#include "core/EException.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/ImageSelection.h"
#include "shell/kit/OperationSteps.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include <wx/checkbox.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
namespace Arg = AbxVeraZizovi::Arg;

PkvEInspectDotGridPage::PkvEInspectDotGridPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet)
    : ToolPage(frame, "Dot Grid Calibration"), m_frame(frame), m_sheet(sheet),
      m_picker(new ImagePicker(this, "Source Image", {.type = ImageType::Gray, .fileButtons = true}))
{
    const NumberFormat format{.minimum = -1e30, .maximum = 1e30, .value = 5, .columns = 7};
    m_pitchX = new CFloatEdit(this, format);
    m_pitchY = new CFloatEdit(this, format);
    m_pitchX->SetValue(5.f);
    m_pitchY->SetValue(5.f);
    m_testEmpirical = Ui::CheckBox(this, "Test Empirical Modes", false);
    Ui::LayOut(
        this,
        Ui::Column({Ui::Row({m_picker->InGroup(),
                             Ui::Column({Ui::Group("Grid Pitch (mm)", {Ui::Table({{"X", m_pitchX}, {"Y", m_pitchY}})}),
                                         m_testEmpirical})}),
                    Ui::Stretch()}));
}

float PkvEInspectDotGridPage::PitchX() const
{
    return m_pitchX->GetValue();
}

float PkvEInspectDotGridPage::PitchY() const
{
    return m_pitchY->GetValue();
}

void PkvEInspectDotGridPage::ResetCalibration()
{
    m_frame.SetPageMode(PageMode_DotGrid, false);
    EmptyCodedImage();
    m_calibrated = false;
    m_sheet.RedrawImage();
}

void PkvEInspectDotGridPage::Calibrate()
{
    EROIBW8* image = m_sheet.GetGrayImage();
    if (!CheckSourceImage(image ? m_sheet.GetDocument() : nullptr) || !image)
        return;
    if (m_sheet.landmarksAdded &&
        ShowMessage({.text = "Warning !\n Calibrating will remove all existing landmarks !\n Do you want to proceed ?",
                     .icon = MessageIcon::Information,
                     .buttons = MessageButtons::YesNo}) != Answer::Yes)
        return;
    const float pitchX = PitchX(), pitchY = PitchY();
    // The world divides by the pitches.
    if (!(pitchX > 0) || !(pitchY > 0))
    {
        ShowMessage({EException(EError_Parameter1OutOfRange).What(), "Error while performing Calibration !",
                     MessageIcon::Error});
        return;
    }
    StartOperationTimer();
    try
    {
        m_sheet.GetWorldShape().AutoCalibrateDotGrid(image, pitchX, pitchY, m_testEmpirical->GetValue());
        m_frame.GetDialog().RefreshModelCheckBoxes();
    }
    catch (const EException& exception)
    {
        ShowMessage({exception.What(), "Error while performing Calibration !", MessageIcon::Error});
        return;
    }
    theApp().ShowExecutionTime("AutoCalibrateDotGrid", GetOperationTime());
    m_calibrated = true;
    m_frame.SetPageMode(PageMode_DotGrid, true);
    m_sheet.RedrawImage();
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "AutoCalibrateDotGrid",
                                    {Arg::Address(image->GetTitle()), PitchX(), PitchY(), m_testEmpirical->GetValue()});
}

void PkvEInspectDotGridPage::OnImageListChanged()
{
    if (!m_sheet.GetDocument())
        return;
    m_sheet.BindDocument();
    if (m_sheet.GetImage())
        m_sheet.AdaptSensorSize();
}

void PkvEInspectDotGridPage::OnImageChanged()
{
    PkvImgDoc* document = m_sheet.GetDocument();
    if (document && document == theApp().Documents().LastChanged())
        ResetCalibration();
    if (m_sheet.GetImage())
        m_sheet.AdaptSensorSize();
}

void PkvEInspectDotGridPage::OnSetActive()
{
    // The overlay shows the dots of the last calibration, so it waits for one.
    m_sheet.EnterPage({.mode = PageMode_DotGrid, .showMode = m_calibrated, .bindSource = true, .process = "Calibrate"});
}

void PkvEInspectDotGridPage::OnKillActive()
{
    m_sheet.LeavePage(PageMode_DotGrid);
}

} // namespace Veltrane::TalvekStudio
