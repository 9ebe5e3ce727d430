#include "tools/ocv/PkvOCVFrame.h"

#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "shell/kit/ImageSelection.h"
#include "tools/ocv/PkvOCVGlobalParametersPage.h"
#include "tools/ocv/PkvOCVInspectPage.h"
#include "tools/ocv/PkvOCVLearnPage.h"
#include "tools/ocv/VerificationViewTool.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

/// Covers every item, to clear a whole selection.
constexpr int kEverywhere = 10000;

struct ItemCalls
{
    const char* method;
    void (EOCV::*toggle)(int, int, int, int, bool);
};

ItemCalls CallsOf(OCVItems items)
{
    switch (items)
    {
    case OCVItems::TemplateObjects: return {"ToggleTemplateObjectSelection", &EOCV::ToggleTemplateObjectSelection};
    case OCVItems::TemplateChars: return {"ToggleTemplateCharSelection", &EOCV::ToggleTemplateCharSelection};
    case OCVItems::TemplateTexts: return {"ToggleTemplateTextSelection", &EOCV::ToggleTemplateTextSelection};
    case OCVItems::FoundChars: return {"ToggleFoundCharSelection", &EOCV::ToggleFoundCharSelection};
    case OCVItems::FoundTexts: break;
    }
    return {"ToggleFoundTextSelection", &EOCV::ToggleFoundTextSelection};
}

/// The items that a rubber band selects at each stage, in the order in which they are toggled.
std::vector<OCVItems> ItemsOfStage(int stage)
{
    using enum OCVItems;
    switch (stage)
    {
    case IVerificationDisplay::kObjectsStage: return {TemplateObjects};
    case IVerificationDisplay::kCharsStage: return {TemplateObjects, TemplateChars};
    case IVerificationDisplay::kTextsStage: return {TemplateChars, TemplateTexts};
    case IVerificationDisplay::kLearntStage:
    case IVerificationDisplay::kInspectStage: return {FoundChars, FoundTexts};
    default: return {};
    }
}

} // namespace

PkvOCVFrame::PkvOCVFrame(const WindowSite& site) : ToolFrame(site)
{
    m_learnPage = new PkvOCVLearnPage(*this);
    m_parametersPage = new PkvOCVGlobalParametersPage(*this);
    m_inspectPage = new PkvOCVInspectPage(*this);
    DocumentTools().verification = this;
    SetContents();
    // Another tool may have taken the image over meanwhile: coming back to the front gives it the overlay again.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        PkvImgDoc* document = ShownDocument();
        if (event.GetActive() && !IsIconized() && document && !document->GetOCVMode())
            ActivePage()->OnSetActive();
    });
}

PkvOCVFrame::~PkvOCVFrame()
{
    if (DocumentTools().verification == this)
        DocumentTools().verification = nullptr;
}

int PkvOCVFrame::GetStage() const
{
    return ActivePage() == m_inspectPage ? kInspectStage : m_learnPage->GetStage();
}

bool PkvOCVFrame::IsThresholdedViewShown() const
{
    return ActivePage() == m_inspectPage ? m_inspectPage->IsThresholdedViewShown()
                                         : m_learnPage->IsThresholdedViewShown();
}

void PkvOCVFrame::ToggleThresholdedView(bool inspectPage)
{
    if (inspectPage)
        m_inspectPage->ToggleThresholdedView();
    else
        m_learnPage->ToggleThresholdedView();
}

PkvImgDoc* PkvOCVFrame::ShownDocument() const
{
    if (!m_inspectPage)
        return nullptr; // still being built
    if (ActivePage() == m_inspectPage)
        return m_inspectPage->ImageDocument();
    if (ActivePage() == m_parametersPage)
        return nullptr;
    return m_learnPage->SourceDocument();
}

void PkvOCVFrame::UpdateOverlay()
{
    PkvImgDoc* document = ShownDocument();
    if (m_overlayDocument != document && ValidateDocument(m_overlayDocument))
        m_overlayDocument->SetOCVMode(false);
    m_overlayDocument = document;
    if (document)
    {
        document->SetOCVMode(true);
        document->RefreshView();
    }
}

void PkvOCVFrame::ToggleItems(OCVItems items, int x, int y, int width, int height, bool clear)
{
    const ItemCalls calls = CallsOf(items);
    (m_ocv.*calls.toggle)(x, y, width, height, clear);
    ScriptGenerator::EmitMethodCall(VariableName(), calls.method, {x, y, width, height, clear});
}

void PkvOCVFrame::SelectItems(int left, int top, int right, int bottom, bool adding)
{
    const std::vector<OCVItems> kinds = ItemsOfStage(GetStage());
    if (!adding)
        for (const OCVItems items : kinds)
            ToggleItems(items, 0, 0, kEverywhere, kEverywhere, true);
    for (const OCVItems items : kinds)
        ToggleItems(items, left, top, right - left + 1, bottom - top + 1, false);
    if (GetStage() >= kLearntStage)
        m_inspectPage->RefreshResults();
    if (PkvImgDoc* document = ShownDocument())
        document->RefreshView();
}

void PkvOCVFrame::BindName()
{
    ScriptGenerator::DeclareInstance("EOCV", VariableName());
    ScriptGenerator::DeclareInstance("EOCVText", TextName());
    ScriptGenerator::DeclareInstance("EOCVChar", CharName());
}

void PkvOCVFrame::OnDestroying()
{
    ToolFrame::OnDestroying();
    if (ValidateDocument(m_overlayDocument))
        m_overlayDocument->SetOCVMode(false);
    m_overlayDocument = nullptr;
    if (DocumentTools().verification == this)
        DocumentTools().verification = nullptr;
}

void RegisterVerification(WindowTable& table)
{
    table.Add<PkvOCVFrame>(WindowKind::OCV);
    AddViewTool<VerificationViewTool>(table, ViewToolKind::Verification);
}

} // namespace Veltrane::TalvekStudio
