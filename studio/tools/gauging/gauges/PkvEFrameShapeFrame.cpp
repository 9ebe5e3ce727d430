#include "tools/gauging/gauges/PkvEFrameShapeFrame.h"

#include "controls/Controls.h"
#include "controls/NumberText.h"
#include "controls/TreeItems.h"
#include "core/EException.h"
#include "core/drawing/EGDIDrawAdapter.h"
#include "documents/PkvImgDoc.h"
#include "framework/FlagPelk.h"
#include "framework/ScriptGenerator.h"
#include "platform/DocumentManager.h"
#include "platform/StudioApp.h"
#include "shapes/EFrameShape.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"
#include "tools/gauging/gauges/ShapePlacement.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;
using AbxVeraZizovi::ScriptGenerator;

namespace
{

constexpr ERGBColor kRed{255, 0, 0};

} // namespace

PkvEFrameShapeDlg::PkvEFrameShapeDlg(wxWindow* parent, PkvEFrameShapeFrame& frame) : wxPanel(parent), m_frame(frame)
{
    for (const Value value : {Value::CenterX, Value::CenterY, Value::Angle, Value::LengthX, Value::LengthY})
    {
        auto* edit = new CFloatEdit(this, {.columns = 10});
        m_edits[value] = edit;
        // Once the user has finished typing, the edit shows what the frame shape made of the number.
        edit->OnCommit([this] { UpdateControls(); });
    }
    m_edits[Value::CenterX]->OnChange([this] { OnCenterChanged(); });
    m_edits[Value::CenterY]->OnChange([this] { OnCenterChanged(); });
    m_edits[Value::Angle]->OnChange([this] { OnAngleChanged(); });
    m_edits[Value::LengthX]->OnChange([this] { OnSizeChanged(); });
    m_edits[Value::LengthY]->OnChange([this] { OnSizeChanged(); });

    m_dragable = CheckBox(this, "Dragable", true, [this] { OnDragable(); });
    m_rotatable = CheckBox(this, "Rotatable", true, [this] { OnRotatable(); });
    m_resizable = CheckBox(this, "Resizable", false, [this] { OnResizable(); });
    m_resizable->Hide();
    m_resizable->Disable();
    m_labeled = CheckBox(this, "Labeled", false, [this] { OnLabeled(); });
    wxButton* execute = Button(this, "Execute", [this] { OnExecute(); });
    execute->SetDefault();

    LayOut(this, Column({Row({Group("Position", {Table({{"Center", "X", m_edits[Value::CenterX]},
                                                        {{}, "Y", m_edits[Value::CenterY]},
                                                        {"Angle", {}, m_edits[Value::Angle]}})}),
                              Column({Group("Axis", {Table({{"Length X", m_edits[Value::LengthX]},
                                                            {"Length Y", m_edits[Value::LengthY]}})}),
                                      Group("Interactivity", {m_dragable, m_rotatable, m_resizable, m_labeled})})}),
                         ButtonRow({execute})}));
}

void PkvEFrameShapeDlg::SetFrameShape(EShape* shape)
{
    m_frameShape = dynamic_cast<EFrameShape*>(shape);
    m_seen = ReadShape();
    UpdateControls();
}

std::map<PkvEFrameShapeDlg::Value, float> PkvEFrameShapeDlg::ReadShape() const
{
    if (!m_frameShape)
        return {};
    return {{Value::CenterX, m_frameShape->GetCenterX()},
            {Value::CenterY, m_frameShape->GetCenterY()},
            {Value::Angle, m_frameShape->GetAngle()},
            {Value::LengthX, m_frameShape->GetSizeX()},
            {Value::LengthY, m_frameShape->GetSizeY()}};
}

void PkvEFrameShapeDlg::MarkChanges()
{
    const std::map<Value, float> shape = ReadShape();
    for (const auto& [value, number] : shape)
        if (const auto seen = m_seen.find(value); seen == m_seen.end() || seen->second != number)
        {
            if (value == Value::Angle)
                m_angleChanged = true;
            else if (value == Value::CenterX || value == Value::CenterY)
                m_centerChanged = true;
            else
                m_sizeChanged = true;
        }
    m_seen = shape;
}

void PkvEFrameShapeDlg::UpdateControls()
{
    if (!m_frameShape)
        return;
    wxON_BLOCK_EXIT_SET(m_updating, false);
    m_updating = true;
    for (const auto& [value, number] : ReadShape())
        if (CFloatEdit* edit = m_edits.at(value); !m_applyingEdit || !edit->Edit()->HasFocus())
            edit->SetValue(kShortestForm, number);
    m_dragable->SetValue(m_frameShape->IsDragable());
    m_labeled->SetValue(m_frameShape->IsLabeled());
    m_resizable->SetValue(m_frameShape->IsResizable());
    m_rotatable->SetValue(m_frameShape->IsRotatable());
}

void PkvEFrameShapeDlg::EnableInteractivity(bool enable)
{
    m_dragable->Enable(enable);
    m_rotatable->Enable(enable);
}

void PkvEFrameShapeDlg::FocusFirstField()
{
    m_edits.at(Value::CenterX)->Edit()->SetFocus();
}

void PkvEFrameShapeDlg::RedrawCalibrationImage() const
{
    if (m_inspectFrame && m_inspectFrame->GetSheet().GetDocument())
        m_inspectFrame->GetSheet().RedrawImage();
}

bool PkvEFrameShapeDlg::IsComplete(std::initializer_list<Value> values) const
{
    return std::ranges::none_of(values, [this](Value value) { return IsIncompleteNumber(m_edits.at(value)->Edit()); });
}

float PkvEFrameShapeDlg::Read(Value value) const
{
    return m_edits.at(value)->GetValue();
}

void PkvEFrameShapeDlg::OnCenterChanged()
{
    if (m_updating || !m_frameShape || !IsComplete({Value::CenterX, Value::CenterY}))
        return;
    m_frameShape->SetCenter(EPoint(Read(Value::CenterX), Read(Value::CenterY)));
    m_centerChanged = true;
    AfterChange();
}

void PkvEFrameShapeDlg::OnAngleChanged()
{
    if (m_updating || !m_frameShape || !IsComplete({Value::Angle}))
        return;
    m_frameShape->SetAngle(Read(Value::Angle));
    m_angleChanged = true;
    AfterChange();
}

void PkvEFrameShapeDlg::OnSizeChanged()
{
    if (m_updating || !m_frameShape || !IsComplete({Value::LengthX, Value::LengthY}))
        return;
    m_frameShape->SetSize(Read(Value::LengthX), Read(Value::LengthY));
    m_sizeChanged = true;
    AfterChange();
}

void PkvEFrameShapeDlg::AfterChange()
{
    // The gauges below the frame follow it only once their transforms are recomputed.
    m_frameShape->InvalidateTransforms();
    m_seen = ReadShape();
    {
        const AbxVeraZizovi::FlagPelk applying(m_applyingEdit);
        m_frame.Reprocess();
    }
    RedrawCalibrationImage();
}

void PkvEFrameShapeDlg::OnDragable()
{
    if (m_frameShape)
        m_frameShape->SetDragable(m_dragable->GetValue());
    RedrawCalibrationImage();
}

void PkvEFrameShapeDlg::OnLabeled()
{
    if (m_frameShape)
        m_frameShape->SetLabeled(m_labeled->GetValue());
    RedrawCalibrationImage();
}

void PkvEFrameShapeDlg::OnResizable()
{
    if (m_frameShape)
        m_frameShape->SetResizable(m_resizable->GetValue());
    RedrawCalibrationImage();
}

void PkvEFrameShapeDlg::OnRotatable()
{
    if (m_frameShape)
        m_frameShape->SetRotatable(m_rotatable->GetValue());
    RedrawCalibrationImage();
}

void PkvEFrameShapeDlg::OnExecute()
{
    if (!ScriptGenerator::IsEnabled())
        return;
    const std::string& object = m_frame.GetVariableName();
    if (m_sizeChanged)
        ScriptGenerator::EmitMethodCall(object, "SetSize", {Read(Value::LengthX), Read(Value::LengthY)});
    if (m_angleChanged)
        ScriptGenerator::EmitSetProperty(object, "Angle", Read(Value::Angle));
    if (m_centerChanged)
        ScriptGenerator::EmitMethodCall(object, "SetCenterXY", {Read(Value::CenterX), Read(Value::CenterY)});
}

PkvEFrameShapeFrame::PkvEFrameShapeFrame(const WindowSite& site)
    : PkvEShapeAbstract(site), m_dialog(new PkvEFrameShapeDlg(Panel(), *this))
{
    Sheet()->Hide();
    CloseButton()->Hide();
    SetLayout(Column({m_dialog}));
    Bind(wxEVT_ACTIVATE, &PkvEFrameShapeFrame::OnActivate, this);
}

bool PkvEFrameShapeFrame::Show(bool show)
{
    const bool shown = show && !IsShown();
    const bool changed = PkvEShapeAbstract::Show(show);
    if (shown)
        m_dialog->FocusFirstField();
    return changed;
}

void PkvEFrameShapeFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive() && !IsBeingDeleted())
        SelectInObjectTree(1);
}

EShape* PkvEFrameShapeFrame::GetShape() const
{
    return m_dialog->GetFrameShape();
}

void PkvEFrameShapeFrame::UpdateDialog(int, int)
{
    m_dialog->MarkChanges();
    m_dialog->UpdateControls();
}

int PkvEFrameShapeFrame::CloseTool()
{
    m_dialog->RedrawCalibrationImage();
    m_dialog->SetFrameShape(nullptr);
    m_dialog->SetInspectFrame(nullptr);
    Dismiss();
    return static_cast<int>(Answer::Yes);
}

void PkvEFrameShapeFrame::OnDestroying()
{
    m_dialog->SetFrameShape(nullptr);
    m_dialog->SetInspectFrame(nullptr);
    PkvEShapeAbstract::OnDestroying();
}

void PkvEFrameShapeFrame::OnInspectFrameClosed(PkvEInspectFrame* inspectFrame)
{
    if (inspectFrame && inspectFrame == GetInspectFrame())
        CloseTool();
}

void PkvEFrameShapeFrame::RefreshIfCurrentImage()
{
    PkvEInspectFrame* inspectFrame = GetInspectFrame();
    if (PkvImgDoc* document = inspectFrame ? inspectFrame->GetSheet().GetDocument() : nullptr;
        document && document == theApp().Documents().LastChanged())
        RefreshImage();
}

void PkvEFrameShapeFrame::Draw(DeviceContext& context, bool daughters)
{
    EShape* shape = GetShape();
    if (!shape)
        return;
    const Pen previous = context.GetSelection().pen;
    context.SetPen({kRed, shape->IsSelected() ? 2 : 1});
    EGDIDrawAdapter adapter(context);
    shape->Draw(&adapter, EDrawingMode_Nominal, daughters);
    context.SetPen(previous);
}

void PkvEFrameShapeFrame::SelectInObjectTree(int)
{
    if (PkvEInspectFrame* inspectFrame = GetInspectFrame(); inspectFrame && GetShape())
        inspectFrame->SelectShapeItem(GetShape());
}

void PkvEFrameShapeFrame::PlaceOnImage(int reset)
{
    EFrameShape* shape = m_dialog->GetFrameShape();
    if (!shape)
        return;
    if (reset)
    {
        PkvEInspectFrame* inspectFrame = GetInspectFrame();
        const ShapePlacement placement =
            PlaceInField(*shape, inspectFrame && inspectFrame->GetSheet().GetDocument() != nullptr);
        shape->SetSize(placement.size, placement.size);
        shape->SetCenter(placement.center);
        shape->SetAngle(0);
        shape->InvalidateTransforms();
        m_dialog->MarkChanges();
        m_dialog->RedrawCalibrationImage();
    }
    SetInteractivity(1, 1, 0, 1, 1);
    m_dialog->UpdateControls();
}

void PkvEFrameShapeFrame::SetInteractivity(int, int dragable, int resizable, int rotatable, int selected)
{
    EShape* shape = GetShape();
    if (!shape)
        return;
    shape->SetDragable(dragable != 0);
    shape->SetResizable(resizable != 0);
    shape->SetRotatable(rotatable != 0);
    shape->GetTopMother()->SetSelected(false, true);
    shape->SetSelected(selected != 0);
}

void PkvEFrameShapeFrame::AttachTo(PkvEInspectFrame* inspectFrame)
{
    if (!inspectFrame)
        return;
    m_dialog->SetInspectFrame(inspectFrame);
    PkvEInspectTreeCtrl& tree = inspectFrame->GetSheet().ObjectTreePage().GetTree();
    EShape* shape = tree.CreateShape(GetVariableName(), ShapeItemKind::FrameShape, wxTreeItemId(), false);
    if (!shape)
        return;
    shape->SetName(GetVariableName());
    m_dialog->SetFrameShape(shape);
    PlaceOnImage(1);
    if (ScriptGenerator::IsEnabled())
        ScriptGenerator::EmitMethodCall(GetVariableName(), "Attach",
                                        {AbxVeraZizovi::Arg::Address(inspectFrame->VariableName())});
}

void PkvEFrameShapeFrame::WriteScriptDeclaration()
{
    ScriptGenerator::DeclareInstance("EFrameShape", GetVariableName(), true);
}

void PkvEFrameShapeFrame::Reprocess()
{
    EShape* shape = GetShape();
    PkvEInspectFrame* inspectFrame = GetInspectFrame();
    if (!shape || !inspectFrame)
        return;
    PkvEInspectSheet& sheet = inspectFrame->GetSheet();
    try
    {
        if (EROIBW8* image = sheet.GetDocument() ? sheet.GetGrayImage() : nullptr)
            shape->Process(image, true);
    }
    catch (const EException& failure)
    {
        ShowMessage({failure.What(), kApplicationTitle, MessageIcon::Warning});
    }
    m_dialog->UpdateControls();
    PkvEInspectTreeCtrl& tree = sheet.ObjectTreePage().GetTree();
    if (const wxTreeItemId item = tree.FindShapeItem(shape); item.IsOk())
        if (const wxTreeItemId next = GetNextTreeItem(item, tree); next.IsOk())
            inspectFrame->UpdateToolWindows(next);
}

} // namespace Veltrane::TalvekStudio
