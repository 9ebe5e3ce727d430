#pragma once

#include "ocr/EOCR.h"
#include "shell/ToolFrame.h"

#include <memory>
#include <string>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

class CFloatEdit;
class CNumberEdit;
class PkvEOCRFrame;
class PkvGrayscaleThrSelectionDlg;

/// The segmentation settings as the script last set them. Only those that differ from the reader's are recorded, just
/// before a step that reads them.
struct RecordedSegmentation
{
    Ambrix::EOCRColor textColor;
    int minCharWidth, maxCharWidth, minCharHeight, maxCharHeight, charSpacing;
    float relativeSpacing;
    int noiseArea;
    bool cutLargeChars, removeNarrowOrFlat, removeBorder;
    Ambrix::ESegmentationMode segmentationMode;

    explicit RecordedSegmentation(const Ambrix::EOCR& reader) { TakeFrom(reader); }

    void TakeFrom(const Ambrix::EOCR& reader);

    /// Records a line on the variable for each setting that differs, and the threshold when `thresholdChanged`, then
    /// takes the reader's values. While recording is off no line is written. Returns whether anything differed.
    bool Record(const Ambrix::EOCR& reader, const std::string& variable, bool thresholdChanged);
};

/// The text of the Threshold box: the level, or the mode with the level that it gives, "MinResidue(97)".
std::string ThresholdText(int threshold, const Ambrix::EROIBW8* source, float relativeThreshold);

/// The Segmentation Parameters page. Each edit goes into the reader at once and segments the source again. It also
/// keeps the centre of the character-size marker that the view draws.
class PkvEOCRParamPage : public ToolPage
{
public:
    explicit PkvEOCRParamPage(PkvEOCRFrame& frame);
    ~PkvEOCRParamPage() override;

    /// Once the page has shown.
    bool IsInitialised() const { return m_initialised; }

    /// Records the settings that changed; false before the page has shown, or when none did.
    bool ScriptChangedParameters();

    /// After a new or loaded font: the reader's settings are the recorded ones, and the controls show them.
    void RefreshFromOCR();

    void ShowThreshold();

    /// A segmentation failed: showing the page no longer segments.
    void StopResegmenting() { m_resegment = false; }

    /// The threshold selection dialog's OK: a level or an EThresholdMode, and the fraction of the relative mode.
    void OnThresholdSelected(int threshold, float fraction);

    /// Ends an open threshold selection as its Cancel does.
    void CancelThresholdSelection();
    bool IsSelectingThreshold() const;

    /// @name The character-size marker, in the source's top image
    /// @{
    void CentreMarker();
    void SetMarker(int x, int y);
    int GetMarkerX() const { return m_markerX; }
    int GetMarkerY() const { return m_markerY; }
    /// @}

    void OnSetActive() override;

private:
    void Initialise();
    void ShowSettings();
    void Apply(const std::function<void(Ambrix::EOCR&)>& change);
    void OnColorPicked();
    void OnSizeTyped(CNumberEdit* edit, void (Ambrix::EOCR::*set)(int));
    void OnRelativeSpacingTyped();
    void OnSelectThreshold();
    void TurnMarkerOn();

    PkvEOCRFrame& m_frame;
    RecordedSegmentation m_recorded;
    bool m_thresholdChanged = false;
    bool m_resegment = true;
    bool m_initialised = false;
    int m_markerX = -1;
    int m_markerY = -1;
    std::unique_ptr<PkvGrayscaleThrSelectionDlg> m_thresholdDialog;

    wxTextCtrl* m_threshold = nullptr;
    wxChoice* m_color = nullptr;
    CNumberEdit* m_minWidth = nullptr;
    CNumberEdit* m_maxWidth = nullptr;
    CNumberEdit* m_minHeight = nullptr;
    CNumberEdit* m_maxHeight = nullptr;
    CNumberEdit* m_spacing = nullptr;
    CNumberEdit* m_noiseArea = nullptr;
    wxCheckBox* m_cutLarge = nullptr;
    wxCheckBox* m_removeNarrowOrFlat = nullptr;
    wxCheckBox* m_removeBorder = nullptr;
    CFloatEdit* m_relativeSpacing = nullptr;
    wxChoice* m_mode = nullptr;
};

} // namespace Veltrane::TalvekStudio
