#pragma once

#include "ocr/OCV.h"
#include "shell/ToolFrame.h"

class wxStaticText;

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvImgDoc;
class PkvOCVFrame;
class ResultList;

/// Inspects prints against the learnt one, and lists the verdicts of the texts and of their characters.
class PkvOCVInspectPage : public ToolPage
{
public:
    explicit PkvOCVInspectPage(PkvOCVFrame& frame);

    Ambrix::EROIBW8* Image() const;
    PkvImgDoc* ImageDocument() const;

    /// Inspects the chosen image, and records it with the settings that led to it.
    void Execute();

    /// Shows the figures of the last inspection.
    void RefreshResults();

    bool IsThresholdedViewShown() const { return m_thresholdedView; }
    void ToggleThresholdedView();

    /// Shows the inspected image thresholded at the inspection threshold, while the thresholded view is on.
    void UpdatePreview();

    void OnSetActive() override;
    void OnKillActive() override;
    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnRoiChanged() override { OnImageChanged(); }

private:
    void EditSecurityFactor(float& factor);
    void ApplySecurityFactors();
    void ShowSecurityFactors();

    PkvOCVFrame& m_frame;
    Ambrix::EOCV& m_ocv;
    bool m_thresholdedView = false;
    Ambrix::EImageBW8 m_preview;
    float m_recordedPositionFactor = 0; ///< As the script has them; 0 before they are recorded.
    float m_recordedQualityFactor = 0;

    ImagePicker* m_image;
    wxStaticText* m_verdict;
    ResultList* m_texts;
    ResultList* m_chars;
    wxStaticText* m_positionFactor;
    wxStaticText* m_qualityFactor;
};

} // namespace Veltrane::TalvekStudio
