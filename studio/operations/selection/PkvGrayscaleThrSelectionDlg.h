#pragma once

#include "controls/Controls.h"
#include "controls/NumberField.h"
#include "documents/PkvImgDoc.h"
#include "imaging/statistics/AutoThreshold.h"
#include "shell/kit/ThresholdChoices.h"

#include <wx/dialog.h>

namespace Veltrane::TalvekStudio
{

/// Lets the user choose the grey threshold of a tool, while the view of the source shows its effect. It is modeless,
/// records nothing, and only hides when it ends, so its opener makes it once:
///
///     m_dialog->OnAccepted([this](int threshold, float fraction) { OnThresholdSelected(threshold, fraction); });
///     m_dialog->SetSourceImage(document, roi);
///     m_dialog->SetMode(EThresholdMode_Isodata);
///     m_dialog->Show();
class PkvGrayscaleThrSelectionDlg : public wxDialog
{
public:
    /// The mode in which the level is given. The other modes are those of EThresholdMode.
    static constexpr int kAbsoluteMode = kAbsoluteThresholdMode;

    /// The parent owns the dialog. Without one, the caller does.
    explicit PkvGrayscaleThrSelectionDlg(wxWindow* parent);
    ~PkvGrayscaleThrSelectionDlg() override;

    /// Called on OK with what ZarnImage::AutoThreshold takes: a level or an EThresholdMode, and a fraction below 1.
    void OnAccepted(std::function<void(int threshold, float fraction)> handler) { m_onAccepted = std::move(handler); }
    void OnCancelled(std::function<void()> handler) { m_onCancelled = std::move(handler); }

    /// Both may go while the dialog is open: the document's image stands in for a deleted ROI.
    void SetSourceImage(PkvImgDoc* document, const Ambrix::EROIBW8* image);

    /// An unknown mode shows a warning and changes nothing.
    void SetMode(int mode);
    void SetThreshold(int level);
    void SetPercentage(int percentage);

    /// Takes the level of a pixel that the user clicked, in the absolute mode.
    void SetPickedLevel(int level);

    /// @name These stay as they are after OK and Cancel
    /// @{
    int GetMode() const { return m_mode; }
    int GetLevel() const { return m_level; } ///< -1 until there is one.
    /// @}

    /// True from the time that it shows with a source until OK or Cancel.
    bool IsSelecting() const { return m_selecting; }

    bool Show(bool show = true) override;
    void OnOK();
    void OnCancel();

private:
    void LayOutControls();
    void SetToolTips();
    void BindEvents();

    bool IsRelative() const { return m_mode == Ambrix::EThresholdMode_Relative; }
    const Ambrix::EROIBW8* SourceImage();
    void ApplyMode();
    int RelativeLevel(const Ambrix::EROIBW8* image) const;
    void ShowLevel(int level);
    void UpdateEditStates();
    void UpdateSlider();
    void OnSlide();

    void BeginSelection();
    void EndSelection();
    void ShowThresholded();
    void ShowUnchanged();

    int m_mode = Ambrix::EThresholdMode_MinResidue;
    int m_level = -1;
    int m_percentage = 50;
    bool m_selecting = false;
    PkvImgDoc* m_document = nullptr;
    const Ambrix::EROIBW8* m_image = nullptr;
    std::function<void(int, float)> m_onAccepted;
    std::function<void()> m_onCancelled;

    Ui::RadioGroup m_modes;
    CNumberEdit* m_levelEdit;
    CNumberEdit* m_percentageEdit;
    wxSlider* m_slider;
    Ui::RadioGroup m_above;
    Ui::RadioGroup m_below;
};

} // namespace Veltrane::TalvekStudio
