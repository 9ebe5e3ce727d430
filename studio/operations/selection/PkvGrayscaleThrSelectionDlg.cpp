#include "operations/selection/PkvGrayscaleThrSelectionDlg.h"

#include "controls/Ramp.h"
#include "documents/view/ThresholdTargets.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImageSelection.h"
#include "shell/kit/OperationSteps.h"
#include "shell/kit/PixelReads.h"

#include <wx/slider.h>
#include <wx/spinbutt.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

namespace
{

constexpr int kMaxLevel = kGreyLevels - 1, kMaxPercentage = 100;

/// Stands for 100 %, for which the library would find a level above the highest.
constexpr float kMaxFraction = 0.99f;

/// The dialog that gets the levels which the user picks in an image.
PkvGrayscaleThrSelectionDlg* g_activeThresholdDialog = nullptr;

void SetActiveThresholdDialog(PkvGrayscaleThrSelectionDlg* dialog)
{
    g_activeThresholdDialog = dialog;
    GetThresholdTargets().selection = nullptr;
    if (dialog)
        GetThresholdTargets().selection = [dialog](int level) { dialog->SetPickedLevel(level); };
}

} // namespace

PkvGrayscaleThrSelectionDlg::PkvGrayscaleThrSelectionDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Get Threshold"),
      m_modes(this, {"Absolute", "Relative (%)", "Minimum residue", "Maximum entropy", "Iso-data"}, 0,
              [this] { SetMode(kThresholdModes[m_modes.GetSelection()]); }),
      m_levelEdit(new CNumberEdit(this, {.maximum = kMaxLevel, .clamp = true, .spin = true, .columns = 4})),
      m_percentageEdit(new CNumberEdit(this, {.maximum = kMaxPercentage, .clamp = true, .spin = true, .columns = 4})),
      m_slider(new wxSlider(this, wxID_ANY, 0, 0, kMaxLevel, wxDefaultPosition, wxDefaultSize, wxSL_VERTICAL)),
      m_above(this, {"White", "Reddish", "Gray"}, 0, [this] { ShowThresholded(); }),
      m_below(this, {"Black", "Bluish", "Gray"}, 0, [this] { ShowThresholded(); })
{
    LayOutControls();
    SetToolTips();
    BindEvents();
    m_percentageEdit->SetValue(m_percentage);
    SetMode(m_mode);
    CentreOnParent();
}

PkvGrayscaleThrSelectionDlg::~PkvGrayscaleThrSelectionDlg()
{
    if (m_selecting && IsStudioRunning() && !theApp().State().closing)
        EndSelection();
    if (g_activeThresholdDialog == this)
        SetActiveThresholdDialog(nullptr);
}

void PkvGrayscaleThrSelectionDlg::LayOutControls()
{
    const Item modes =
        Table({{m_modes[0], m_levelEdit}, {m_modes[1], m_percentageEdit}, {m_modes[2]}, {m_modes[3]}, {m_modes[4]}});
    const Item colors = Table({{"Above or on threshold", "Below threshold"},
                               {m_above[0], m_below[0]},
                               {m_above[1], m_below[1]},
                               {m_above[2], m_below[2]}});
    wxButton* ok = Button(this, "OK", [this] { OnOK(); });
    wxButton* cancel = Button(this, "Cancel", [this] { OnCancel(); });
    const Item scale = Row({Column({Grow(m_slider)}), Column({Grow(new Ramp(this, wxVERTICAL))})});
    LayOut(this, Column({Row({Column({modes, Group("Preview Mode", {colors})}), scale}), ButtonRow({ok, cancel})}));
    ok->SetDefault();
    ok->SetFocus();
}

void PkvGrayscaleThrSelectionDlg::SetToolTips()
{
    SetThresholdToolTips(m_modes, m_above, m_below);
    m_levelEdit->SetToolTip("Absolute threshold value");
    m_percentageEdit->SetToolTip("Relative threshold value");
    m_slider->SetToolTip("Set absolute/relative threshold");
}

void PkvGrayscaleThrSelectionDlg::BindEvents()
{
    m_levelEdit->OnEntered([this] { SetMode(kAbsoluteMode); });
    m_levelEdit->OnChange([this] { SetPickedLevel(m_levelEdit->GetValue()); });
    m_percentageEdit->OnEntered([this] { SetMode(EThresholdMode_Relative); });
    m_percentageEdit->OnChange([this] { SetPercentage(m_percentageEdit->GetValue()); });
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlide(); });

    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            OnCancel();
        else
            event.Skip();
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive() && IsShown())
            BeginSelection();
    });
}

void PkvGrayscaleThrSelectionDlg::SetSourceImage(PkvImgDoc* document, const EROIBW8* image)
{
    ShowUnchanged();
    m_document = document;
    m_image = image;
    ShowThresholded();
    ApplyMode();
}

const EROIBW8* PkvGrayscaleThrSelectionDlg::SourceImage()
{
    if (!ValidateDocument(m_document))
        return nullptr;
    if (FindDocumentOfImage(m_image) != m_document)
        m_image = m_document->GetImageBW8();
    return m_image;
}

void PkvGrayscaleThrSelectionDlg::SetMode(int mode)
{
    const int index = ThresholdModeIndex(mode);
    if (index == std::ssize(kThresholdModes))
    {
        ShowMessage({"Invalid threshold mode", "Warning !"});
        return;
    }
    m_mode = mode;
    m_modes.SetSelection(index);
    UpdateEditStates();
    ApplyMode();
}

void PkvGrayscaleThrSelectionDlg::SetThreshold(int level)
{
    ShowLevel(level);
    ShowThresholded();
}

void PkvGrayscaleThrSelectionDlg::SetPickedLevel(int level)
{
    m_level = level; // or the change of mode would move the slider to the old one
    SetMode(kAbsoluteMode);
    SetThreshold(level);
}

void PkvGrayscaleThrSelectionDlg::SetPercentage(int percentage)
{
    m_percentage = std::clamp(percentage, 0, kMaxPercentage);
    m_percentageEdit->SetValue(m_percentage);
    if (IsRelative())
        ApplyMode();
}

void PkvGrayscaleThrSelectionDlg::OnSlide()
{
    const int value = m_slider->GetMax() - m_slider->GetValue();
    if (IsRelative())
        SetPercentage(value);
    else
        SetPickedLevel(value);
}

void PkvGrayscaleThrSelectionDlg::ApplyMode()
{
    UpdateSlider();
    if (const EROIBW8* image = m_mode == kAbsoluteMode ? nullptr : SourceImage())
        RunReported("Error while performing ZarnImage::HistogramThreshold !",
                    [&] { ShowLevel(IsRelative() ? RelativeLevel(image) : GetAutoThreshold(image, m_mode)); });
}

int PkvGrayscaleThrSelectionDlg::RelativeLevel(const EROIBW8* image) const
{
    if (m_percentage == kMaxPercentage)
        return kMaxLevel;
    return ZarnImage::AutoThreshold(image, EThresholdMode_Relative, static_cast<float>(m_percentage) / kMaxPercentage)
        .Value;
}

void PkvGrayscaleThrSelectionDlg::ShowLevel(int level)
{
    m_level = theApp().State().threshold.level = level;
    m_levelEdit->SetValue(level);
    UpdateSlider();
    if (ValidateDocument(m_document))
        m_document->RefreshView();
}

void PkvGrayscaleThrSelectionDlg::UpdateEditStates()
{
    for (CNumberEdit* edit : {m_levelEdit, m_percentageEdit})
    {
        const bool inUse = (edit == m_percentageEdit) == IsRelative();
        edit->SetEditable(inUse);
        edit->Spin()->Enable(inUse);
    }
}

// The slider's positions count from the top, where the ramp beside it is white.
void PkvGrayscaleThrSelectionDlg::UpdateSlider()
{
    const int last = IsRelative() ? kMaxPercentage : kMaxLevel;
    if (m_slider->GetMax() != last)
        m_slider->SetRange(0, last);
    m_slider->SetValue(last - (IsRelative() ? m_percentage : std::max(m_level, 0)));
}

bool PkvGrayscaleThrSelectionDlg::Show(bool show)
{
    if (show)
        BeginSelection();
    return wxDialog::Show(show);
}

void PkvGrayscaleThrSelectionDlg::BeginSelection()
{
    if (!m_image)
        return;
    ThresholdPreview& preview = theApp().State().threshold;
    preview.selectionActive = preview.grayDisplay = true;
    preview.level = m_level;
    SetActiveThresholdDialog(this);
    ShowThresholded();
    m_selecting = true;
}

void PkvGrayscaleThrSelectionDlg::EndSelection()
{
    m_selecting = false;
    ShowUnchanged();
    if (g_activeThresholdDialog != this)
        return;
    theApp().State().threshold.selectionActive = false;
    SetActiveThresholdDialog(nullptr);
}

void PkvGrayscaleThrSelectionDlg::ShowThresholded()
{
    if (!ValidateDocument(m_document))
        return;
    m_document->SetThresholdDisplay(kThresholdAboveColors[m_above.GetSelection()],
                                    kThresholdBelowColors[m_below.GetSelection()], true);
    m_document->RefreshView();
}

void PkvGrayscaleThrSelectionDlg::ShowUnchanged()
{
    if (ValidateDocument(m_document))
        m_document->SetThresholdDisplay(ThresholdColor::White, ThresholdColor::Black, false);
}

void PkvGrayscaleThrSelectionDlg::OnOK()
{
    EndSelection();
    Hide();
    const float fraction = std::min(static_cast<float>(m_percentage) / kMaxPercentage, kMaxFraction);
    if (m_onAccepted)
        m_onAccepted(m_mode == kAbsoluteMode ? std::max(m_level, 0) : m_mode, IsRelative() ? fraction : 0);
}

void PkvGrayscaleThrSelectionDlg::OnCancel()
{
    EndSelection();
    Hide();
    if (m_onCancelled)
        m_onCancelled();
}

} // namespace Veltrane::TalvekStudio
