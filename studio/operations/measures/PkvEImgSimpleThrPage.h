#pragma once

#include "controls/NumberField.h"
#include "documents/DisplayModes.h"
#include "imaging/statistics/AutoThreshold.h"
#include "operations/measures/ThresholdSlots.h"
#include "shell/ToolFrame.h"
#include "shell/kit/ThresholdChoices.h"

class wxSlider;

namespace Veltrane::TalvekStudio
{

/// Binarises a grey source at one level: typed, found from a percentage of the pixels, or computed. Its source's view
/// shows the source thresholded at the current level.
class PkvEImgSimpleThrPage : public ToolPage
{
public:
    /// The mode in which the level is typed. The others are those of EThresholdMode.
    static constexpr int kAbsoluteMode = kAbsoluteThresholdMode;

    /// The level is the frame's, which outlives a change of page.
    PkvEImgSimpleThrPage(ToolFrame& frame, int& level);

    PkvImgDoc* SourceDocument() const { return m_slots.source->Document(); }
    int GetMode() const { return m_mode; }

    /// Takes the level of a pixel that the user clicked in the source.
    void PickLevel(int level);

    /// The frame has become active, or gone.
    void OnFrameActivated();
    void OnFrameClosing();

    void OnSetActive() override;
    void OnKillActive() override;
    void OnImageListChanged() override;
    void OnImageChanged() override;

private:
    void LayOutControls();
    void BindEvents();

    bool IsRelative() const { return m_mode == Ambrix::EThresholdMode_Relative; }
    bool IsAutomatic() const { return m_mode <= Ambrix::EThresholdMode_MinResidue; }
    void SetMode(int mode);
    void SelectAbsolute();
    void SelectRelative();
    void SelectAutomatic(int mode);
    void SelectMinimumResidue();

    void OnSourceChanged(PkvImgDoc* previous);
    void OnAbsoluteTyped();
    void OnSlide();
    void ComputeAutomaticLevel();
    void ComputeRelativeLevel(int percentage);

    void SetLevel(int level);
    void UpdateSlider();
    void UpdateEditStates();
    void ShowPreview(bool on);
    void RedrawSource();

    ThresholdColor AboveColor() const;
    ThresholdColor BelowColor() const;

    void Execute();

    int& m_level;
    int m_mode = Ambrix::EThresholdMode_MinResidue;
    int m_percentage = 50;
    Ambrix::EBWHistogramVector m_histogram;

    ThresholdSlots m_slots;
    Ui::RadioGroup m_modes;
    CNumberEdit* m_absolute;
    CNumberEdit* m_relative;
    wxSlider* m_slider;
    wxCheckBox* m_preview;
    Ui::RadioGroup m_above;
    Ui::RadioGroup m_below;
};

} // namespace Veltrane::TalvekStudio
