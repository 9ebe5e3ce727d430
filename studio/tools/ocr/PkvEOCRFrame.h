#pragma once

#include "ocr/EOCR.h"
#include "platform/WindowTable.h"
#include "shell/ToolFrame.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;
class PkvEOCRSrcImgPage;
class PkvEOCRLearnPage;
class PkvEOCRRecoPage;
class PkvEOCRRecoParamPage;
class PkvEOCRLoadSaveFontPage;
class PkvEOCRParamPage;

/// The window of one character reader: its source, its segmentation, its learning, its reading and its font, each on a
/// page. The image view finds it by the slot that the document keeps with its OCR modes.
class PkvEOCRFrame : public ToolFrame
{
public:
    explicit PkvEOCRFrame(const WindowSite& site);
    ~PkvEOCRFrame() override;

    Ambrix::EOCR& Reader() const { return *m_reader; }

    /// The document that the window works on, as the Source Image page chose it; null without one.
    PkvImgDoc* CurrentDocument() const;

    /// Set once a pattern has been learnt since the font was last reset or loaded.
    bool HasLearnt() const { return m_learnt; }
    void SetLearnt(bool learnt) { m_learnt = learnt; }

    /// What a page that is neither Learn nor Segmentation Parameters shows on coming to the front: the objects alone.
    void ShowObjects();

    PkvEOCRSrcImgPage& SourcePage() const { return *m_sourcePage; }
    PkvEOCRLearnPage& LearnPage() const { return *m_learnPage; }
    PkvEOCRRecoPage& RecognitionPage() const { return *m_recognitionPage; }
    PkvEOCRRecoParamPage& RecognitionParametersPage() const { return *m_recognitionParametersPage; }
    PkvEOCRLoadSaveFontPage& FontPage() const { return *m_fontPage; }
    PkvEOCRParamPage& SegmentationPage() const { return *m_segmentationPage; }

    void DeclareInScript() override;

    /// The Source Image page hears of these, whichever page is in front.
    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnRoiChanged() override;

protected:
    void OnDestroying() override;

private:
    void OnActivate(wxActivateEvent& event);

    std::unique_ptr<Ambrix::EOCR> m_reader = std::make_unique<Ambrix::EOCR>();
    bool m_learnt = false;
    PkvEOCRSrcImgPage* m_sourcePage;
    PkvEOCRLearnPage* m_learnPage;
    PkvEOCRRecoPage* m_recognitionPage;
    PkvEOCRRecoParamPage* m_recognitionParametersPage;
    PkvEOCRLoadSaveFontPage* m_fontPage;
    PkvEOCRParamPage* m_segmentationPage;
};

/// The OCR window of a slot, or null.
PkvEOCRFrame* FindOCRWindow(int slot);

/// Adds the OCR window and its steps in the image view.
void RegisterOCRTool(WindowTable& table);

} // namespace Veltrane::TalvekStudio
