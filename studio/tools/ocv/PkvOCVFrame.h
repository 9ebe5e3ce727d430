#pragma once

#include "documents/DocumentTools.h"
#include "ocr/OCV.h"
#include "platform/WindowTable.h"
#include "shell/ToolFrame.h"

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;
class PkvOCVLearnPage;
class PkvOCVGlobalParametersPage;
class PkvOCVInspectPage;

/// What a rubber band in the image selects, by the stage of the window.
enum class OCVItems
{
    TemplateObjects,
    TemplateChars,
    TemplateTexts,
    FoundChars,
    FoundTexts
};

/// The character verification tool: a print is learnt step by step on one page and inspected on another. The stage is
/// that of the learn page, from 1 to 6, or 7 while the inspect page is in front; the image view shows and edits what
/// the stage deals with.
class PkvOCVFrame : public ToolFrame, public IVerificationDisplay
{
public:
    explicit PkvOCVFrame(const WindowSite& site);
    ~PkvOCVFrame() override;

    Ambrix::EOCV& Ocv() { return m_ocv; }
    PkvOCVLearnPage& LearnPage() const { return *m_learnPage; }
    PkvOCVGlobalParametersPage& GlobalParametersPage() const { return *m_parametersPage; }
    PkvOCVInspectPage& InspectPage() const { return *m_inspectPage; }

    /// @name What the image document and the view ask
    /// @{
    int GetStage() const override;
    Switches& GetDisplaySwitches() override { return m_switches; }
    bool IsThresholdedViewShown() const override;
    void ToggleThresholdedView(bool inspectPage) override;

    /// The image that carries the window's overlay: the learnt or the inspected one. Null without one.
    PkvImgDoc* ShownDocument() const;

    /// Toggles the selection of the items of the stage over a rectangle of the image, after clearing that of all of
    /// them unless `adding`. Records the calls.
    void SelectItems(int left, int top, int right, int bottom, bool adding);
    /// @}

    /// Gives the handlers their names and records the declarations of the tool and of its two result records.
    void BindName();
    void DeclareInScript() override { BindName(); }

    /// Puts the overlay on the document of the page in front, and takes it off any other. Entering the mode ends any
    /// preview of that document, so a page shows its thresholded image after this.
    void UpdateOverlay();

    /// The names of the result records in the script.
    std::string TextName() const { return VariableName() + "Text"; }
    std::string CharName() const { return VariableName() + "Char"; }

protected:
    void OnDestroying() override;

private:
    void ToggleItems(OCVItems items, int x, int y, int width, int height, bool clear);

    Ambrix::EOCV m_ocv;
    Switches m_switches{true, true, true};
    PkvImgDoc* m_overlayDocument = nullptr;
    PkvOCVLearnPage* m_learnPage;
    PkvOCVGlobalParametersPage* m_parametersPage;
    PkvOCVInspectPage* m_inspectPage;
};

/// Adds the verification window and its view tool.
void RegisterVerification(WindowTable& table);

} // namespace Veltrane::TalvekStudio
