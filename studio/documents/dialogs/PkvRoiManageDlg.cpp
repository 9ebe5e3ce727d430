#include "documents/dialogs/PkvRoiManageDlg.h"

#include "framework/ScriptGenerator.h"

#include "controls/Controls.h"
#include "controls/NamingDialogs.h"
#include "controls/NumberField.h"
#include "controls/TreeItems.h"
#include "core/EException.h"
#include "documents/ImageSizing.h"
#include "documents/PkvImgDoc.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr int kMinOrigin = -32768;
constexpr int kMaxValue = 32767;
constexpr size_t kWidthField = 2;

/// A ROI is a pixel wide and high at least: one of no size would hold its children nowhere.
constexpr int Minimum(size_t field)
{
    return field < kWidthField ? kMinOrigin : 1;
}

constexpr const char* kFieldNames[] = {"ROI's OrgX", "ROI's OrgY", "ROI's width", "ROI's height"};

constexpr int kTreeIndent = 50;
constexpr int kMinTreeWidth = 500;
constexpr int kMaxTreeWidth = 680;
constexpr int kTreeHeight = 170;

std::array<int, 4> PlacementOf(const EBaseROI& roi)
{
    return {roi.GetOrgX(), roi.GetOrgY(), roi.GetWidth(), roi.GetHeight()};
}

wxString Label(const std::string& title, const EBaseROI& roi)
{
    return wxString::Format("%s (OrgX=%d, OrgY=%d, Width=%d, Height=%d)", ToWx(title), roi.GetOrgX(), roi.GetOrgY(),
                            roi.GetWidth(), roi.GetHeight());
}

struct RoiRecord : TreeItemRecord
{
    explicit RoiRecord(EBaseROI* itemRoi) : TreeItemRecord(itemRoi), roi(itemRoi) {}

    EBaseROI* roi;
};

} // namespace

PkvRoiManageDlg::PkvRoiManageDlg(wxWindow* parent, PkvImgDoc& document)
    : wxDialog(parent, wxID_ANY, "Roi Management", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_document(document), m_current(document.GetImage())
{
    CreateControls();
    Bind(wxEVT_ACTIVATE, &PkvRoiManageDlg::OnActivate, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    SetEscapeId(wxID_OK);
    FillTree(nullptr);
    m_document.SetShowRois(true);
}

PkvRoiManageDlg::~PkvRoiManageDlg()
{
    // A tree that is being destroyed reports changes of its selection.
    m_filling = true;
    DestroyChildren();
}

void PkvRoiManageDlg::CreateControls()
{
    using namespace Ui;

    // Wide enough for the image's own label, unless its path is very long.
    const int labelWidth = GetTextExtent(Label(m_document.GetTitle(), *m_current)).x + FromDIP(kTreeIndent);
    const int treeWidth = std::clamp(labelWidth, FromDIP(kMinTreeWidth), FromDIP(kMaxTreeWidth));
    m_tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(treeWidth, FromDIP(kTreeHeight)),
                            wxTR_DEFAULT_STYLE | wxBORDER_THEME);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { OnSelectionChanged(); });
    for (size_t field = 0; field < m_fields.size(); ++field)
    {
        m_fields[field] = new CNumberEdit(
            this,
            {.minimum = double(Minimum(field)), .maximum = kMaxValue, .spin = true, .columns = 6, .wholeText = true});
        m_fields[field]->OnChange([this, field] { OnPlacementEdited(field); });
        m_fields[field]->OnCommit([this, field] { OnPlacementCommitted(field); });
    }
    m_remove = Button(this, "Remove", [this] { OnRemove(); });
    m_drawRois = CheckBox(this, "Draw Rois", true, [this] { m_document.SetShowRois(DrawsRois()); });
    auto* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();

    LayOut(this,
           Column({Grow(m_tree),
                   Table({{"OrgX", m_fields[0], "Width", m_fields[2]}, {"OrgY", m_fields[1], "Height", m_fields[3]}}),
                   Row({Button(this, "New", [this] { OnNew(); }), m_remove, m_drawRois, Stretch(), close})}));

    // Beside the images, which open from the top left, rather than over them.
    const wxRect area = GetParent()->GetScreenRect();
    Move(area.GetRight() - GetSize().x - FromDIP(4 * kMargin), area.y + (area.height - GetSize().y) / 2);
}

bool PkvRoiManageDlg::DrawsRois() const
{
    return m_drawRois->IsChecked();
}

EBaseROI* PkvRoiManageDlg::RoiOf(wxTreeItemId item) const
{
    return static_cast<RoiRecord*>(m_tree->GetItemData(item))->roi;
}

void PkvRoiManageDlg::FillTree(const EBaseROI* select)
{
    m_ownPlacements.clear();
    m_filling = true;
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot({}, -1, -1, new RoiRecord(m_document.GetImage()));
    AppendChildren(root);
    m_tree->ExpandAll();
    if (!SelectTreeItemByData(*m_tree, root, select).IsOk())
        m_tree->SelectItem(root);
    m_filling = false;
    OnSelectionChanged();
}

void PkvRoiManageDlg::AppendChildren(wxTreeItemId item)
{
    for (EBaseROI* child : RoiOf(item)->GetChildren(false))
        AppendChildren(m_tree->AppendItem(item, {}, -1, -1, new RoiRecord(child)));
}

void PkvRoiManageDlg::ShowPlacements()
{
    SetTitle(wxString::Format("Roi Management of %s", ToWx(m_document.GetTitle())));
    for (wxTreeItemId item = m_tree->GetRootItem(); item.IsOk(); item = GetNextTreeItem(item, *m_tree))
    {
        const EBaseROI& roi = *RoiOf(item);
        m_tree->SetItemText(item, Label(roi.IsAnImage() ? m_document.GetTitle() : roi.GetTitle(), roi));
    }

    // A field that is right already keeps its text and its caret. So does the one that the user is typing in, until
    // the edit ends: a number written back at a keystroke, as where the parent cuts a size short, would have the next
    // keys make another number than the one typed ("-9" shown as "0", then "-99" as "09").
    const Placement placement = PlacementOf(*m_current);
    for (size_t field = 0; field < m_fields.size(); ++field)
        if (!m_fields[field]->IsTyping() && FieldValue(field) != placement[field])
            m_fields[field]->SetValue(placement[field]);
}

void PkvRoiManageDlg::RelabelTree(bool updateCurrent)
{
    if (updateCurrent)
        m_document.PostponePlacement(*m_current);
    ShowPlacements();
    m_document.RefreshView();
}

void PkvRoiManageDlg::EnablePlacement(bool enable)
{
    for (CNumberEdit* field : m_fields)
        field->Enable(enable);
    m_remove->Enable(enable);
}

void PkvRoiManageDlg::FollowCurrent()
{
    EnablePlacement(!m_current->IsAnImage());
    m_document.SetRoiEditMode(!m_current->IsAnImage());
}

void PkvRoiManageDlg::OnSelectionChanged()
{
    if (m_filling || !m_tree->GetSelection().IsOk())
        return;
    m_document.RecordPlacements();
    m_current = RoiOf(m_tree->GetSelection());
    m_ownPlacements.clear();
    m_beforeEdit = {};
    FollowCurrent();
    RelabelTree(false);
}

std::optional<int> PkvRoiManageDlg::FieldValue(size_t field) const
{
    return ParseWholeInteger(m_fields[field]->Edit()->GetValue(), Minimum(field), kMaxValue);
}

void PkvRoiManageDlg::OnPlacementEdited(size_t field)
{
    // A text that is no placement waits for the end of the edit, where it is refused: "-" may yet become "-5".
    const std::optional<int> typed = FieldValue(field);
    if (!typed)
        return;
    Placement placement = PlacementOf(*m_current);
    if (!m_beforeEdit[field])
        m_beforeEdit[field] = {placement, AbxVeraZizovi::ScriptGenerator::IsPostponed(m_current)};
    placement[field] = *typed;
    // An ROI stays inside its parent: a new origin moves it no further than the edge, a new size ends there.
    if (const EBaseROI* parent = m_current->GetParent())
        placement = KeepInside(placement, parent->GetWidth(), parent->GetHeight(), /*move=*/field < kWidthField);
    Place(placement);
}

void PkvRoiManageDlg::OnPlacementCommitted(size_t field)
{
    // A field loses the focus also as the dialog goes with its document, whose ROIs may be gone already.
    if (m_filling || !IsShown())
        return;
    const std::optional<BeforeEdit> before = std::exchange(m_beforeEdit[field], std::nullopt);
    if (FieldValue(field))
        return ShowPlacements(); // the value that the ROI took
    if (!m_fields[field]->Edit()->IsEmpty())
        ShowMessage(
            {WholeIntegerMessage(kFieldNames[field], Minimum(field), kMaxValue), "Error", MessageIcon::Warning});
    // What the keys of the refused edit placed is undone: the ROI and those below it lie where they lay before it.
    Placement placement = PlacementOf(*m_current);
    if (!before || before->placement[field] == placement[field])
        return ShowPlacements();
    placement[field] = before->placement[field];
    if (const EBaseROI* parent = m_current->GetParent())
        placement = KeepInside(placement, parent->GetWidth(), parent->GetHeight(), /*move=*/field < kWidthField);
    Place(placement);
    // Back where the script has it already: the refused edit leaves no line.
    if (!before->recordPending && PlacementOf(*m_current) == before->placement)
        AbxVeraZizovi::ScriptGenerator::CancelPostponed(m_current);
}

void PkvRoiManageDlg::Place(const Placement& placement)
{
    for (const EBaseROI* roi : m_current->GetChildren(true))
        m_ownPlacements.try_emplace(roi, PlacementOf(*roi));
    try
    {
        m_current->SetPlacement(placement[0], placement[1], placement[2], placement[3]);
        m_document.PostponePlacement(*m_current); // recorded before those that follow it
        FitDescendantsFromTheirOwn();
    }
    catch (const EException& failure)
    {
        ShowMessage({failure.What(), "Error", MessageIcon::Error});
        ShowPlacements();
        return;
    }
    RelabelTree(false); // its placement waits to be recorded already
    theApp().NotifyRoiChanged(&m_document);
}

void PkvRoiManageDlg::FitDescendantsFromTheirOwn()
{
    // Parents come before their children, which then fit into where their parent now lies.
    for (EBaseROI* roi : m_current->GetChildren(true))
    {
        const EBaseROI& parent = *roi->GetParent();
        const Placement own = m_ownPlacements.at(roi);
        const Placement fitted = KeepInside(own, parent.GetWidth(), parent.GetHeight(), /*move=*/false);
        if (fitted != PlacementOf(*roi))
            roi->SetPlacement(fitted[0], fitted[1], fitted[2], fitted[3]);
        // The script gets the final placement of each, after its parent's, and nothing for one that is as it was.
        if (fitted == own)
            AbxVeraZizovi::ScriptGenerator::CancelPostponed(roi);
        else
            m_document.PostponePlacement(*roi);
    }
}

std::optional<std::string> PkvRoiManageDlg::AskName()
{
    PkvNewRoiDlg dialog(IsShown() ? this : GetParent(), m_document.GetName(), ++m_roiCounter);
    if (dialog.DoModal())
        return dialog.VariableName();
    m_document.SetRoiEditMode(false);
    return {};
}

void PkvRoiManageDlg::OnNew()
{
    const std::optional<std::string> name = AskName();
    if (!name)
        return;
    const int width = m_current->GetWidth(), height = m_current->GetHeight();
    if (const EBaseROI* roi = m_document.AddRoi(*m_current, width / 4, height / 4, width / 2, height / 2, *name))
    {
        FillTree(roi);
        return;
    }
    --m_roiCounter;
    theApp().State().variableNames.erase(*name);
}

void PkvRoiManageDlg::NewCentredRoi()
{
    EBaseROI& image = *m_document.GetImage();
    const int width = image.GetWidth(), height = image.GetHeight();
    if (const std::optional<std::string> name = AskName())
        if (const EBaseROI* roi =
                m_document.AddRoi(image, width / 2 - width / 8, height / 2 - height / 8, width / 4, height / 4, *name))
        {
            FillTree(roi);
            Show();
        }
    m_document.SetShowRois(DrawsRois());
}

void PkvRoiManageDlg::OnRemove()
{
    if (!m_current->IsAnImage())
        m_document.RemoveRoi(m_current);
}

void PkvRoiManageDlg::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive() || !IsShown())
        return;
    m_document.SetShowRois(true);
    FollowCurrent();
}

void PkvRoiManageDlg::OnOK()
{
    CommitNumberFields(*this); // a number being typed is placed, or refused, first
    m_document.RecordPlacements();
    m_document.SetShowRois(DrawsRois());
    m_document.SetRoiEditMode(false);
    theApp().NotifyRoiChanged(&m_document);
    Hide();
}

} // namespace Veltrane::TalvekStudio
