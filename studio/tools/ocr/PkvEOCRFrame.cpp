#include "tools/ocr/PkvEOCRFrame.h"

#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioApp.h"
#include "tools/ocr/OcrViewTool.h"
#include "tools/ocr/PkvEOCRLearnPage.h"
#include "tools/ocr/PkvEOCRLoadSaveFontPage.h"
#include "tools/ocr/PkvEOCRParamPage.h"
#include "tools/ocr/PkvEOCRRecoPage.h"
#include "tools/ocr/PkvEOCRRecoParamPage.h"
#include "tools/ocr/PkvEOCRSrcImgPage.h"

namespace Veltrane::TalvekStudio
{

PkvEOCRFrame::PkvEOCRFrame(const WindowSite& site)
    : ToolFrame(site), m_sourcePage(new PkvEOCRSrcImgPage(*this)), m_learnPage(new PkvEOCRLearnPage(*this)),
      m_recognitionPage(new PkvEOCRRecoPage(*this)), m_recognitionParametersPage(new PkvEOCRRecoParamPage(*this)),
      m_fontPage(new PkvEOCRLoadSaveFontPage(*this)), m_segmentationPage(new PkvEOCRParamPage(*this))
{
    CloseButton()->SetToolTip("Close Window");
    SetContents();
    Bind(wxEVT_ACTIVATE, &PkvEOCRFrame::OnActivate, this);
}

PkvEOCRFrame::~PkvEOCRFrame() = default;

PkvImgDoc* PkvEOCRFrame::CurrentDocument() const
{
    return m_sourcePage->Document();
}

void PkvEOCRFrame::ShowObjects()
{
    PkvImgDoc* document = CurrentDocument();
    if (!document)
        return;
    if (document->GetOCRSizeMarkerMode())
        document->SetOCRSizeMarkerMode(false, DisplayModes::kNoTool);
    if (document->GetOCRPickMode())
        document->SetOCRPickMode(false, DisplayModes::kNoTool);
    document->SetOCRObjectsMode(true, Slot());
}

void PkvEOCRFrame::DeclareInScript()
{
    AbxVeraZizovi::ScriptGenerator::DeclareInstance("EOCR", VariableName());
}

void PkvEOCRFrame::OnImageListChanged()
{
    if (!theApp().State().closing)
        m_sourcePage->RefreshImageList();
}

void PkvEOCRFrame::OnImageChanged()
{
    if (!theApp().State().closing)
        m_sourcePage->OnSourceImageChanged();
}

void PkvEOCRFrame::OnRoiChanged()
{
    if (!theApp().State().closing)
        m_sourcePage->OnSourceRoiChanged();
}

// The toolkit does not tell a click from the other ways in which a window comes to the front: each brings the
// window's overlays back onto its document, which another OCR window may have taken meanwhile.
void PkvEOCRFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive() || theApp().State().closing)
        return;
    PkvImgDoc* document = CurrentDocument();
    if (!document || !ActivePage())
        return;
    document->SetOCRObjectsMode(true, Slot());
    ActivePage()->OnSetActive();
}

void PkvEOCRFrame::OnDestroying()
{
    if (PkvImgDoc* document = CurrentDocument(); document && !theApp().State().closing)
    {
        document->SetOCRSizeMarkerMode(false, DisplayModes::kNoTool);
        document->SetOCRObjectsMode(false, DisplayModes::kNoTool);
        document->SetOCRPickMode(false, DisplayModes::kNoTool);
    }
    ToolFrame::OnDestroying();
}

PkvEOCRFrame* FindOCRWindow(int slot)
{
    return theApp().Windows().Find<PkvEOCRFrame>(WindowKind::OCR, slot);
}

void RegisterOCRTool(WindowTable& table)
{
    table.Add<PkvEOCRFrame>(WindowKind::OCR);
    AddViewTool<OcrViewTool>(table, ViewToolKind::Ocr);
}

} // namespace Veltrane::TalvekStudio
