#pragma once

#include "controls/Controls.h"
#include "documents/DocumentTools.h"
#include "framework/ScriptArgument.h"
#include "ocr/OCV.h"
#include "shell/ToolFrame.h"

class wxStaticText;

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvImgDoc;
class PkvOCVFrame;
class PkvGrayscaleThrSelectionDlg;

/// Learns a print in six stages, each of which proposes what a clean print needs, so that Next alone learns it:
/// 1 the source, its threshold and the colour of its ink; 2 touch-up lines drawn in the image; 3 the objects chosen;
/// 4 grouped into characters; 5 grouped into texts; 6 learnt.
class PkvOCVLearnPage : public ToolPage
{
public:
    explicit PkvOCVLearnPage(PkvOCVFrame& frame);
    ~PkvOCVLearnPage() override;

    int GetStage() const { return m_stage; }

    /// The grey image or ROI that is learnt; null while there is none.
    Ambrix::EROIBW8* Source() const;
    PkvImgDoc* SourceDocument() const;

    /// @name Touch-up lines, in the coordinates of the image
    /// @{
    bool DrawsInWhite() const { return m_white.GetSelection() == 0; }
    void AddTouchUpLine(wxPoint start, wxPoint end);
    void Undo();
    /// @}

    /// The threshold selection dialog has ended: its level, or its mode, becomes the learning threshold.
    void OnThresholdChanged();

    bool IsThresholdedViewShown() const { return m_thresholdedView; }
    void ToggleThresholdedView();

    /// Goes on to the next stage, or back, doing what the stage does. A failure leaves it where it was.
    void Next();
    void Back();

    void OnSetActive() override;
    void OnKillActive() override;
    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnRoiChanged() override { OnImageChanged(); }

private:
    bool Enter(int stage);
    bool Record(const std::string& method, const AbxVeraZizovi::ScriptArguments& arguments, const char* failure,
                const std::function<void()>& call, bool timed = false);
    void RecordTouchUpLines();
    void CreateObjects();
    void OpenThresholdDialog();
    void OnSourceChanged(PkvImgDoc* previous);
    void UpdateControls();
    void UpdatePreview();

    PkvOCVFrame& m_frame;
    Ambrix::EOCV& m_ocv;
    int m_stage = IVerificationDisplay::kSourceStage;
    uint32_t m_threshold;
    bool m_thresholdedView = false;
    Ambrix::EImageBW8 m_preview;
    struct Line
    {
        wxPoint start, end;
        bool white;
    };
    std::vector<Line> m_lines;
    bool m_linesRecorded = false; ///< The script has drawn touch-up lines before.
    PkvGrayscaleThrSelectionDlg* m_thresholdDialog = nullptr;

    wxStaticText* m_step;
    ImagePicker* m_source;
    wxButton* m_thresholdButton;
    wxStaticText* m_thresholdText;
    Ui::RadioGroup m_ink;
    Ui::RadioGroup m_white;
    wxButton* m_undo;
    wxButton* m_group;
    wxButton* m_split;
    wxButton* m_back;
    wxButton* m_next;
};

/// A threshold for the script and the user: a level, or the name of an EThresholdMode.
std::string ThresholdText(uint32_t threshold);
AbxVeraZizovi::ScriptArgument ThresholdArgument(uint32_t threshold);
/// The threshold that the selection dialog chose: its level in the absolute mode, else its EThresholdMode.
uint32_t ChosenThreshold(const PkvGrayscaleThrSelectionDlg& dialog);

/// A copy of the image in which the pixels, placed at the origin, are white where they are ink and black elsewhere.
Ambrix::EImageBW8 InkPreview(const Ambrix::EImageBW8& image, const Ambrix::EROIBW8& pixels, int orgX, int orgY,
                             int level, Ambrix::EOCVInk ink);

} // namespace Veltrane::TalvekStudio
