#include "tools/gauging/calibration/PkvEInspectDlg.h"

#include "controls/Controls.h"
#include "controls/ZarnFileDialog.h"
#include "core/EException.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "shell/kit/ModelNaming.h"
#include "tools/gauging/calibration/PkvEInspectCameraModelPages.h"
#include "tools/gauging/calibration/PkvEInspectDotGridPage.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectLandMarksPage.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectPixelSizePage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"
#include "tools/gauging/calibration/PkvEInspectUnWarpingPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
namespace Arg = AbxVeraZizovi::Arg;

namespace
{

struct BoxRow
{
    const char* label;
    int mode;
};

/// In the order of ModelBox.
constexpr BoxRow kBoxes[] = {
    {"No Calibration", ECalibrationMode_Raw},  {"Inverse", ECalibrationMode_Inverse},
    {"Scaled", ECalibrationMode_Scaled},       {"Anisotropic", ECalibrationMode_Anisotropic},
    {"Skewed", ECalibrationMode_Skewed},       {"Tilted", ECalibrationMode_Tilted},
    {"Radial", ECalibrationMode_Radial},       {"Bilinear", ECalibrationMode_Bilinear},
    {"Quadratic", ECalibrationMode_Quadratic},
};

constexpr ModelBox kCameraBoxes[] = {ModelBox_Scaled, ModelBox_Anisotropic, ModelBox_Skewed,
                                     ModelBox_Tilted, ModelBox_Radial,      ModelBox_Inverse};

constexpr const char* kModelFilter =
    "Calibration Files (*.CAL) and ZarnGauge Template Files (*.GGE)|*.CAL;*.GGE|All Files (*.*) |*.*||";

} // namespace

PkvEInspectDlg::PkvEInspectDlg(PkvEInspectFrame& frame, wxWindow* parent) : m_frame(frame)
{
    for (int box = 0; box < ModelBox_Count; ++box)
        m_boxes[box] =
            Ui::CheckBox(parent, kBoxes[box].label, false, [this, box] { OnModelBox(static_cast<ModelBox>(box)); });
    m_worldGrid = Ui::CheckBox(parent, "World Grid", false, [this] { ApplyWorldGrid(); });
    m_axis = Ui::CheckBox(parent, "Axis", false, [this] { OnAxis(); });
    m_process = Ui::Button(parent, "Process", [this] { OnProcess(); });
    m_load = Ui::Button(parent, "Load", [this] { OnLoadModel(); });
    m_saveAs = Ui::Button(parent, "Save As...", [] {});
    m_saveAs->Hide();
    m_modelPath = new wxTextCtrl(parent, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_modelPath->SetName("Model File");
    m_modelPath->SetMinSize(parent->FromDIP(wxSize(220, -1)));
    m_includeDaughters = Ui::CheckBox(parent, "Include Daughters", true);
    m_currentShape = Ui::CheckBox(parent, "Current Shape", false);
}

Ui::Item PkvEInspectDlg::RightColumn() const
{
    using namespace Ui;
    std::vector<Item> camera;
    for (const ModelBox box :
         {ModelBox_Scaled, ModelBox_Anisotropic, ModelBox_Skewed, ModelBox_Tilted, ModelBox_Radial, ModelBox_Inverse})
        camera.emplace_back(m_boxes[box]);
    return Column({m_boxes[ModelBox_NoCalibration], Group("Camera Model", camera),
                   Group("Empirical Model", {m_boxes[ModelBox_Bilinear], m_boxes[ModelBox_Quadratic]}),
                   Group("Draw", {m_worldGrid, m_axis}), Stretch(), Row({Stretch(), m_process})});
}

Ui::Item PkvEInspectDlg::ModelFileRow() const
{
    using namespace Ui;
    return Group("Model File",
                 {Row({m_load, m_saveAs, Grow(m_modelPath), Column({m_includeDaughters, m_currentShape})})});
}

bool PkvEInspectDlg::IsChecked(ModelBox box) const
{
    return m_boxes[box]->GetValue();
}

void PkvEInspectDlg::SetChecked(ModelBox box, bool checked)
{
    m_boxes[box]->SetValue(checked);
}

int PkvEInspectDlg::CheckedModes() const
{
    int modes = 0;
    for (int box = 0; box < ModelBox_Count; ++box)
        if (m_boxes[box]->GetValue())
            modes |= kBoxes[box].mode;
    return modes;
}

void PkvEInspectDlg::RefreshModelCheckBoxes()
{
    EWorldShape& world = m_frame.GetSheet().GetWorldShape();
    const int modes = world.GetCalibrationModes();
    for (int box = 0; box < ModelBox_Count; ++box)
        m_boxes[box]->SetValue((modes & kBoxes[box].mode) != 0);
    m_axis->SetValue(world.IsVisible());
}

void PkvEInspectDlg::ApplyWorldGrid()
{
    m_frame.SetPageMode(PageMode_WorldGrid, m_worldGrid->GetValue());
    m_frame.GetSheet().RedrawImage();
}

void PkvEInspectDlg::OnAxis()
{
    m_frame.GetSheet().GetWorldShape().SetVisible(m_axis->GetValue(), false);
    m_frame.GetSheet().RedrawImage();
}

void PkvEInspectDlg::OnModelBox(ModelBox box)
{
    if (IsChecked(box))
    {
        const bool isCamera = std::ranges::find(kCameraBoxes, box) != std::end(kCameraBoxes);
        for (int other = 0; other < ModelBox_Count; ++other)
        {
            const auto otherBox = static_cast<ModelBox>(other);
            const bool otherIsCamera = std::ranges::find(kCameraBoxes, otherBox) != std::end(kCameraBoxes);
            // A camera-model box keeps the other camera-model boxes; any other box stands alone.
            if (otherBox != box && !(isCamera && otherIsCamera))
                SetChecked(otherBox, false);
        }
    }
    else
    {
        bool any = false;
        for (int other = ModelBox_Inverse; other < ModelBox_Count; ++other)
            any = any || IsChecked(static_cast<ModelBox>(other));
        if (!any)
            SetChecked(ModelBox_NoCalibration, true);
    }
    PkvEInspectSheet& sheet = m_frame.GetSheet();
    sheet.PixelSizePage().EnableControls();
    sheet.CoordinatesPage().EnableControls();
    sheet.DistortionPage().EnableControls();
}

void PkvEInspectDlg::OnProcess()
{
    PkvEInspectSheet& sheet = m_frame.GetSheet();
    const ToolPage* page = m_frame.ActivePage();
    const auto calibrated = [&] {
        sheet.UpdateAxisSize();
        RefreshModelCheckBoxes();
    };
    if (page == &sheet.PixelSizePage())
    {
        sheet.PixelSizePage().Apply();
        calibrated();
    }
    else if (page == &sheet.LandmarksPage())
    {
        sheet.LandmarksPage().Calibrate();
        calibrated();
    }
    else if (page == &sheet.DotGridPage())
    {
        sheet.DotGridPage().Calibrate();
        calibrated();
    }
    else if (page == &sheet.UnwarpingPage())
    {
        sheet.UnwarpingPage().Unwarp();
        calibrated();
    }
    else if (page == &sheet.ObjectTreePage())
    {
        sheet.ObjectTreePage().Process();
        sheet.UpdateAxisSize();
    }
    RefreshPages();
}

void PkvEInspectDlg::RefreshPages()
{
    PkvEInspectSheet& sheet = m_frame.GetSheet();
    sheet.PixelSizePage().RefreshFromWorld();
    sheet.CoordinatesPage().RefreshFromWorld();
    sheet.DistortionPage().RefreshFromWorld();
}

void PkvEInspectDlg::OnLoadModel()
{
    ZarnFileDialog dialog(ZarnFileDialog::Mode::Open, {}, {}, kModelFilter, &m_frame);
    if (dialog.DoModal())
        LoadModel(dialog.GetPathName());
}

void PkvEInspectDlg::LoadModel(const std::string& path)
{
    PkvEInspectTreeCtrl& tree = m_frame.GetSheet().ObjectTreePage().GetTree();
    try
    {
        if (m_currentShape->GetValue())
            LoadIntoShape(path);
        else
            LoadIntoWorld(path);
    }
    catch (const EException& exception)
    {
        ShowWarningMessage(&m_frame, exception.What());
        return;
    }
    m_frame.GetSheet().RedrawImage();
    tree.SelectItem(tree.GetRootItem());
}

namespace
{

/// Reads the file into a scratch shape of the target's class, so that a file that the library refuses changes nothing.
/// Throws what the reading throws.
void TryReading(const EShape& target, const std::string& path, bool daughters)
{
    const std::unique_ptr<EShape> scratch = target.Copy(false);
    scratch->Load(path, daughters);
}

/// Measures a shape and those below it on a grey image, if there is one.
void ProcessOn(EShape& shape, EROIBW8* image)
{
    if (image)
        shape.Process(image, true);
}

} // namespace

void PkvEInspectDlg::LoadIntoShape(const std::string& path)
{
    PkvEInspectSheet& sheet = m_frame.GetSheet();
    PkvEInspectTreeCtrl& tree = sheet.ObjectTreePage().GetTree();
    wxTreeItemId item = tree.GetCurrentItem();
    if (!tree.GetRecord(item))
        item = tree.GetRootItem();
    EShape& target = *tree.GetRecord(item)->shape;
    const bool daughters = m_includeDaughters->GetValue();
    TryReading(target, path, daughters);

    // The shape keeps the name of its script variable, which the lines below address.
    const std::string variable = target.GetName();
    tree.DeleteShapeItemChildren(item);
    target.Load(path, daughters);
    target.SetName(variable);
    target.SetSelected(false, true);
    NameModelShapes(&target, m_frame.Slot());
    tree.SetItemText(item, ToWx(target.GetName()));
    tree.BuildTree(&target, item, false, true);
    tree.Expand(item);
    ProcessOn(target, sheet.GetGrayImage());
    m_frame.UpdateToolWindows(item);
    ScriptGenerator::EmitMethodCall(variable, "Load", {Arg::Path(path), daughters});
}

void PkvEInspectDlg::LoadIntoWorld(const std::string& path)
{
    PkvEInspectSheet& sheet = m_frame.GetSheet();
    PkvEInspectTreeCtrl& tree = sheet.ObjectTreePage().GetTree();
    EWorldShape& world = sheet.GetWorldShape();
    const bool daughters = m_includeDaughters->GetValue();
    TryReading(world, path, daughters);

    tree.DeleteShapeItemChildren(tree.GetRootItem());
    world.Load(path, daughters);
    world.SetName(m_frame.VariableName());
    world.SetSelected(false, true);
    RefreshModelCheckBoxes();
    RefreshPages();
    m_modelPath->ChangeValue(ToWx(path));
    NameModelShapes(&world, m_frame.Slot());
    tree.RebuildItems(&world);
    ProcessOn(world, sheet.GetGrayImage());
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "Load", {Arg::Path(path), daughters});
}

} // namespace Veltrane::TalvekStudio
