#include "tools/ocr/PkvEOCRLoadSaveFontPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "controls/NumberField.h"
#include "controls/ZarnFileDialog.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "shell/kit/OperationSteps.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRParamPage.h"
#include "tools/ocr/PkvEOCRRecoParamPage.h"
#include "tools/ocr/PkvEOCRSrcImgPage.h"

#include <filesystem>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr int kLargestPatternSide = 32000;

CNumberEdit* PatternSizeEdit(wxWindow* parent, int value)
{
    return new CNumberEdit(parent, {.minimum = 0,
                                    .maximum = kLargestPatternSide,
                                    .value = double(value),
                                    .clamp = true,
                                    .spin = true,
                                    .columns = 6});
}

} // namespace

PkvNewOCRFontDlg::PkvNewOCRFontDlg(wxWindow* parent, int width, int height)
    : ModalDialog("New OCR Font", parent), m_widthEdit(PatternSizeEdit(this, width)),
      m_heightEdit(PatternSizeEdit(this, height)), m_width(width), m_height(height)
{
    SetContents(Ui::Table({{"Pattern Width", m_widthEdit}, {"Pattern Height", m_heightEdit}}));
}

bool PkvNewOCRFontDlg::OnOK()
{
    m_width = m_widthEdit->GetValue();
    m_height = m_heightEdit->GetValue();
    return true;
}

PkvEOCRLoadSaveFontPage::PkvEOCRLoadSaveFontPage(PkvEOCRFrame& frame) : ToolPage(frame, "Font File"), m_frame(frame)
{
    using namespace Ui;
    m_currentFile = new CNoCarEdit(this, "No Name", 36);
    m_patternWidth = new CNoCarEdit(this, {}, 5);
    m_patternHeight = new CNoCarEdit(this, {}, 5);
    wxButton* load = Button(this, "Load", [this] { OnLoad(); });
    wxButton* create = Button(this, "New", [this] { OnNew(); });
    wxButton* saveAs = Button(this, "Save As", {});
    saveAs->Hide();
    LayOut(this, Column({Table({{"Current Font File", Grow(m_currentFile)}}), Row({load, create, saveAs}),
                         Table({{"Pattern Width", m_patternWidth}, {"Pattern Height", m_patternHeight}})}));
    ShowPatternSize();
}

void PkvEOCRLoadSaveFontPage::ShowPatternSize()
{
    const EOCR& reader = m_frame.Reader();
    m_patternWidth->ChangeValue(wxString::Format("%d", reader.GetPatternWidth()));
    m_patternHeight->ChangeValue(wxString::Format("%d", reader.GetPatternHeight()));
}

void PkvEOCRLoadSaveFontPage::OnNew()
{
    if (ShowMessage({"You are about to reset all OCR font data.\nAll learns you performed will be lost !\nContinue ?",
                     "WARNING !", MessageIcon::Question, MessageButtons::YesNo, &m_frame}) != Answer::Yes)
        return;
    EOCR& reader = m_frame.Reader();
    PkvNewOCRFontDlg dialog(&m_frame, reader.GetPatternWidth(), reader.GetPatternHeight());
    if (!dialog.DoModal())
        return;

    // NewFont keeps the segmentation settings: those not recorded yet must be before it.
    m_frame.SourcePage().ScriptSegmentationChanges();
    if (!RunReported("Error while performing NewFont OCR operation !",
                     [&] { reader.NewFont(dialog.Width(), dialog.Height()); }))
        return;
    m_frame.SetLearnt(false);
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "NewFont", {dialog.Width(), dialog.Height()});
    m_frame.SegmentationPage().RefreshFromOCR();
    ShowPatternSize();
}

void PkvEOCRLoadSaveFontPage::OnLoad()
{
    if (m_frame.HasLearnt() &&
        ShowMessage({"Loading a font resets all OCR object data.\nAll learns you performed will be lost!\nDo you "
                     "really want to load another font?",
                     "WARNING !", MessageIcon::Question, MessageButtons::YesNo, &m_frame}) != Answer::Yes)
        return;

    ZarnFileDialog dialog(FileRequest::Mode::Open, "ocr", "*.ocr", "Font Files (*.ocr)|*.ocr||", &m_frame);
    if (!dialog.DoModal())
        return;
    const std::string path = dialog.GetPathName();
    EOCR& reader = m_frame.Reader();
    // The reader takes the file's font only once all of it has been read.
    if (!RunReported("Error while performing Load OCR operation !", [&] { reader.Load(path); }))
        return;

    m_frame.SetLearnt(false);
    m_fileName = std::filesystem::path(path).filename().string();
    m_currentFile->ChangeValue(path);
    ScriptGenerator::EmitLoad(m_frame.VariableName(), path);
    m_frame.SegmentationPage().RefreshFromOCR();
    m_frame.RecognitionParametersPage().RefreshFromOCR();
    m_frame.SourcePage().ApplySourceSelection();
    ShowPatternSize();
}

void PkvEOCRLoadSaveFontPage::OnSetActive()
{
    m_frame.ShowObjects();
}

} // namespace Veltrane::TalvekStudio
