#include "tools/gauging/calibration/PkvEInspectLandMarksPage.h"

#include "core/EException.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/ImageSelection.h"
#include "shell/kit/OperationSteps.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectDotGridPage.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectNewLandMarkDlg.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include <wx/button.h>
#include <wx/checkbox.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
namespace Arg = AbxVeraZizovi::Arg;

namespace
{

constexpr const char* kCalibrationFailure = "Error while performing Calibration !";

} // namespace

PkvEInspectLandMarksPage::PkvEInspectLandMarksPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet)
    : ToolPage(frame, "Landmarks Calibration"), m_frame(frame), m_sheet(sheet),
      m_picker(new ImagePicker(this, "Source Image", {.type = ImageType::Gray, .fileButtons = true}))
{
    m_add = Ui::Button(this, "Add Landmark", [this] {
        if (const EBaseROI* image = m_sheet.GetImage())
            AddLandmarkAt(image->GetWidth() * 0.5f, image->GetHeight() * 0.5f);
    });
    wxButton* removeAll = Ui::Button(this, "Remove All", [this] { RemoveAllLandmarks(); });
    m_testEmpirical = Ui::CheckBox(this, "Test Empirical Modes", false);
    m_add->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_sheet.GetDocument() != nullptr); });
    Ui::LayOut(this, Ui::Column({Ui::Row({m_picker->InGroup(), Ui::Column({m_add, removeAll, m_testEmpirical})}),
                                 Ui::Stretch()}));
}

int PkvEInspectLandMarksPage::GetLandmarkCount() const
{
    return m_sheet.GetWorldShape().GetNumLandmarks();
}

int PkvEInspectLandMarksPage::GetSelectedLandmark() const
{
    return m_sheet.GetWorldShape().GetSelectedLandmark();
}

void PkvEInspectLandMarksPage::AddLandmarkAt(float sensorX, float sensorY)
{
    EWorldShape& world = m_sheet.GetWorldShape();
    PkvEInspectNewLandMarkDlg dialog(PkvEInspectNewLandMarkDlg::Mode::New, world, world.GetNumLandmarks(), &m_frame);
    dialog.sensorX = sensorX;
    dialog.sensorY = sensorY;
    if (!dialog.DoModal())
        return;
    world.AddLandmark(EPoint(dialog.sensorX, dialog.sensorY), EPoint(dialog.worldX, dialog.worldY));
    m_sheet.landmarksAdded = true;
    m_sheet.RedrawImage();
    ScriptGenerator::EmitMethodCall(
        m_frame.VariableName(), "AddLandmark",
        {Arg::Point(dialog.sensorX, dialog.sensorY), Arg::Point(dialog.worldX, dialog.worldY)});
}

void PkvEInspectLandMarksPage::RecordLandmarks() const
{
    // A landmark has no properties in the script: it is rebuilt from the list.
    const EWorld& world = m_sheet.GetWorldShape().GetWorld();
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "EmptyLandmarks");
    for (int index = 0; index < world.GetNumLandmarks(); ++index)
    {
        const ELandmark& landmark = world.GetLandmark(index);
        ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "AddLandmark",
                                        {Arg::Point(landmark.SensorPoint.X, landmark.SensorPoint.Y),
                                         Arg::Point(landmark.WorldPoint.X, landmark.WorldPoint.Y)});
    }
}

void PkvEInspectLandMarksPage::EditLandmark(int index)
{
    EWorldShape& world = m_sheet.GetWorldShape();
    if (index < 0 || index >= world.GetNumLandmarks())
    {
        ShowWarningMessage(&m_frame, EException(EError_Parameter1OutOfRange).What());
        return;
    }
    PkvEInspectNewLandMarkDlg dialog(PkvEInspectNewLandMarkDlg::Mode::Edit, world, index, &m_frame);
    {
        const ELandmark& landmark = world.GetWorld().GetLandmark(index);
        dialog.sensorX = landmark.SensorPoint.X;
        dialog.sensorY = landmark.SensorPoint.Y;
        dialog.worldX = landmark.WorldPoint.X;
        dialog.worldY = landmark.WorldPoint.Y;
    }
    if (!dialog.DoModal())
        return;
    ELandmark& landmark = world.GetWorld().GetLandmark(index);
    landmark.SensorPoint = EPoint(dialog.sensorX, dialog.sensorY);
    landmark.WorldPoint = EPoint(dialog.worldX, dialog.worldY);
    landmark.IsWorldPointKnown = true;
    m_sheet.RedrawImage();
    RecordLandmarks();
}

void PkvEInspectLandMarksPage::RemoveLandmark(int index)
{
    EWorldShape& world = m_sheet.GetWorldShape();
    try
    {
        world.RemoveLandmark(index);
    }
    catch (const EException& exception)
    {
        ShowWarningMessage(&m_frame, exception.What());
        return;
    }
    if (world.GetNumLandmarks() == 0)
        m_sheet.landmarksAdded = false;
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "RemoveLandmark", {index});
    m_sheet.RedrawImage();
}

void PkvEInspectLandMarksPage::ResetLandmarks()
{
    EWorldShape& world = m_sheet.GetWorldShape();
    m_frame.SetPageMode(PageMode_Landmarks, false);
    const bool dropped = world.GetNumLandmarks() > 0;
    world.EmptyLandmarks();
    m_sheet.landmarksAdded = false;
    m_sheet.DotGridPage().EmptyCodedImage();
    m_sheet.RedrawImage();
    if (dropped)
        ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "EmptyLandmarks");
}

void PkvEInspectLandMarksPage::RemoveAllLandmarks()
{
    // Recorded once, whether or not there were landmarks.
    {
        AbxVeraZizovi::NoRecordingPelk quiet;
        ResetLandmarks();
    }
    ShowLandmarks();
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "EmptyLandmarks");
}

void PkvEInspectLandMarksPage::ShowLandmarks()
{
    if (IsActive())
        m_frame.SetPageMode(PageMode_Landmarks, true);
}

void PkvEInspectLandMarksPage::Calibrate()
{
    if (!CheckSourceImage(m_sheet.GetDocument()))
        return;
    StartOperationTimer();
    try
    {
        m_sheet.GetWorldShape().AutoCalibrateLandmarks(m_testEmpirical->GetValue());
        m_frame.GetDialog().RefreshModelCheckBoxes();
    }
    catch (const EException& exception)
    {
        ShowMessage({exception.What(), kCalibrationFailure, MessageIcon::Error});
        return;
    }
    theApp().ShowExecutionTime("AutoCalibrateLandmarks", GetOperationTime());
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "AutoCalibrateLandmarks", {m_testEmpirical->GetValue()});
    m_sheet.RedrawImage();
}

void PkvEInspectLandMarksPage::OnSourceChanged()
{
    ResetLandmarks();
    m_sheet.BindDocument();
    ShowLandmarks();
}

void PkvEInspectLandMarksPage::OnImageListChanged()
{
    if (m_sheet.GetDocument())
    {
        m_sheet.BindDocument();
        ShowLandmarks();
        if (m_sheet.GetImage())
            m_sheet.AdaptSensorSize();
    }
}

void PkvEInspectLandMarksPage::OnImageChanged()
{
    PkvImgDoc* document = m_sheet.GetDocument();
    if (document && document == theApp().Documents().LastChanged())
    {
        // The landmarks no longer match what the image shows.
        ResetLandmarks();
        m_sheet.BindDocument();
        ShowLandmarks();
    }
    if (m_sheet.GetImage())
        m_sheet.AdaptSensorSize();
}

void PkvEInspectLandMarksPage::OnSetActive()
{
    // Landmarks are placed on an image: without one there is nothing to show or edit.
    m_sheet.EnterPage({.mode = PageMode_Landmarks,
                       .showMode = m_sheet.GetDocument() != nullptr,
                       .bindSource = true,
                       .process = "Calibrate"});
}

void PkvEInspectLandMarksPage::OnKillActive()
{
    m_sheet.LeavePage(PageMode_Landmarks);
}

} // namespace Veltrane::TalvekStudio
