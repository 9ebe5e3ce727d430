#include "tools/ocv/PkvOCVLearnPage.h"

#include "documents/view/ThresholdTargets.h"
#include "framework/ScriptGenerator.h"
#include "imaging/statistics/AutoThreshold.h"
#include "operations/selection/PkvGrayscaleThrSelectionDlg.h"
#include "platform/Prompts.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/OperationSteps.h"
#include "tools/ocv/PkvOCVFrame.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;
using Stage = IVerificationDisplay;

namespace
{

constexpr const char* kStepTexts[] = {
    "",
    "1. Choose the source, its threshold and the colour of its ink.",
    "2. Draw lines in the image to part characters that touch, or to join parts of one.",
    "3. Choose the objects of the print: drag around them, with Shift to add.",
    "4. Group the objects into characters.",
    "5. Group the characters into texts.",
    "6. Learnt. Inspect prints on the Inspect page.",
};

bool Refuse(const std::string& text, wxWindow* parent)
{
    ShowMessage({text, kApplicationTitle, MessageIcon::Error, MessageButtons::Ok, parent});
    return false;
}

template <class Item>
bool AnySelected(int count, const std::function<const Item&(int)>& item)
{
    for (int index = 0; index < count; ++index)
        if (item(index).Selected)
            return true;
    return false;
}

} // namespace

std::string ThresholdText(uint32_t threshold)
{
    switch (static_cast<int>(threshold))
    {
    case EThresholdMode_Relative: return "EThresholdMode_Relative";
    case EThresholdMode_MinResidue: return "EThresholdMode_MinResidue";
    case EThresholdMode_MaxEntropy: return "EThresholdMode_MaxEntropy";
    case EThresholdMode_Isodata: return "EThresholdMode_Isodata";
    default: return std::to_string(threshold);
    }
}

ScriptArgument ThresholdArgument(uint32_t threshold)
{
    if (threshold < kGreyLevels)
        return threshold;
    return Arg::Enum(ThresholdText(threshold));
}

uint32_t ChosenThreshold(const PkvGrayscaleThrSelectionDlg& dialog)
{
    const int mode = dialog.GetMode();
    // A mode is negative: as an unsigned threshold it lies above every level, where EOCV expects it.
    return static_cast<uint32_t>(
        mode == PkvGrayscaleThrSelectionDlg::kAbsoluteMode ? std::clamp(dialog.GetLevel(), 0, kGreyLevels - 1) : mode);
}

EImageBW8 InkPreview(const EImageBW8& image, const EROIBW8& pixels, int orgX, int orgY, int level, EOCVInk ink)
{
    EImageBW8 preview(image);
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x)
        {
            const int value = pixels.GetPixel(x, y).Value;
            const bool isInk = ink == EOCVInk_Dark ? value <= level : value > level;
            if (orgX + x < preview.GetWidth() && orgY + y < preview.GetHeight())
                preview.SetPixel(EBW8{static_cast<uint8_t>(isInk ? 255 : 0)}, orgX + x, orgY + y);
        }
    return preview;
}

PkvOCVLearnPage::PkvOCVLearnPage(PkvOCVFrame& frame)
    : ToolPage(frame, "Learn"), m_frame(frame), m_ocv(frame.Ocv()), m_threshold(m_ocv.GetLearningThreshold()),
      m_step(new wxStaticText(this, wxID_ANY, kStepTexts[1])),
      m_source(new ImagePicker(this, "Source Image", {.type = ImageType::Gray})),
      m_thresholdButton(Button(this, "Threshold...", [this] { OpenThresholdDialog(); })),
      m_thresholdText(new wxStaticText(this, wxID_ANY, ThresholdText(m_threshold))),
      m_ink(this, {"Dark ink", "Light ink"}, 0), m_white(this, {"Draw in white", "Draw in black"}, 0),
      m_undo(Button(this, "Undo", [this] { Undo(); })),
      m_group(Button(this, "Group",
                     [this] {
                         if (m_stage == Stage::kCharsStage)
                             Record("GroupSelectedObjects", {}, "Unable to group the objects!",
                                    [this] { m_ocv.GroupSelectedObjects(); });
                         else
                             Record("GroupSelectedChars", {}, "Unable to group the characters!",
                                    [this] { m_ocv.GroupSelectedChars(); });
                         m_frame.UpdateOverlay();
                     })),
      m_split(Button(this, "Split",
                     [this] {
                         if (m_stage == Stage::kCharsStage)
                             Record("SplitSelectedChars", {}, "Unable to split the characters!",
                                    [this] { m_ocv.SplitSelectedChars(); });
                         else
                             Record("SplitSelectedTexts", {}, "Unable to split the texts!",
                                    [this] { m_ocv.SplitSelectedTexts(); });
                         m_frame.UpdateOverlay();
                     })),
      m_back(Button(this, "< Back", [this] { Back(); })), m_next(Button(this, "Next >", [this] { Next(); }))
{
    m_source->OnChange([this](PkvImgDoc* previous) { OnSourceChanged(previous); });
    m_thresholdText->SetName("Learning threshold");
    for (const Ui::RadioGroup* group : {&m_ink, &m_white})
        for (wxRadioButton* button : {(*group)[0], (*group)[1]})
            button->SetName(button->GetLabel());
    LayOut(
        this,
        Column({m_step, m_source->InGroup(),
                Row({Grow(Group("Threshold and ink", {Row({m_thresholdButton, m_thresholdText}), Row(m_ink.Items())})),
                     Grow(Group("Touch-up lines", {Row(m_white.Items()), Row({m_undo})}))}),
                Stretch(), Row({m_group, m_split, Stretch(), m_back, m_next})}));
    UpdateControls();
}

EROIBW8* PkvOCVLearnPage::Source() const
{
    return m_source->Image<EROIBW8>();
}

PkvImgDoc* PkvOCVLearnPage::SourceDocument() const
{
    return m_source->Document();
}

bool PkvOCVLearnPage::Record(const std::string& method, const ScriptArguments& arguments, const char* failure,
                             const std::function<void()>& call, bool timed)
{
    const bool done = timed ? RunTimed("EOCV::" + method, failure, call) : RunReported(failure, call);
    if (done)
        ScriptGenerator::EmitMethodCall(m_frame.VariableName(), method, arguments);
    return done;
}

void PkvOCVLearnPage::CreateObjects()
{
    m_ocv.SetLearningThreshold(m_threshold);
    m_ocv.SetInk(static_cast<EOCVInk>(m_ink.GetSelection()));
    RunReported("Unable to threshold the source image!", [this] { m_ocv.CreateTemplateObjects(Source()); });
    m_frame.UpdateOverlay();
    UpdatePreview();
}

void PkvOCVLearnPage::AddTouchUpLine(wxPoint start, wxPoint end)
{
    if (m_stage != Stage::kTouchUpStage || !Source())
        return;
    m_ocv.AddTouchUpLine(start.x, start.y, end.x, end.y, DrawsInWhite());
    m_lines.push_back({start, end, DrawsInWhite()});
    CreateObjects();
    m_undo->Enable();
}

void PkvOCVLearnPage::Undo()
{
    m_ocv.RemoveLastTouchUpLine();
    if (!m_lines.empty())
        m_lines.pop_back();
    m_undo->Disable();
    if (Source())
        CreateObjects();
}

void PkvOCVLearnPage::RecordTouchUpLines()
{
    // The lines are recorded once they are final, so that an undone one never reaches the script.
    if (m_linesRecorded)
        ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "RemoveAllTouchUpLines");
    m_linesRecorded = m_linesRecorded || m_ocv.GetNumTouchUpLines() > 0;
    for (const auto& [start, end, white] : m_lines)
        ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "AddTouchUpLine",
                                        {start.x, start.y, end.x, end.y, white});
}

bool PkvOCVLearnPage::Enter(int stage)
{
    const ScriptArguments source = {m_source->Argument()};
    switch (stage)
    {
    case Stage::kTouchUpStage:
        if (!Source())
            return Refuse("Choose the grey image or ROI that holds the print to learn.", this);
        m_ocv.RemoveAllTouchUpLines();
        m_lines.clear();
        m_undo->Disable();
        CreateObjects();
        return m_ocv.GetNumTemplateObjects() > 0 ||
               Refuse("The source image holds no ink at this threshold: choose another threshold or ink.", this);
    case Stage::kObjectsStage:
        ScriptGenerator::EmitSetProperty(m_frame.VariableName(), "LearningThreshold", ThresholdArgument(m_threshold));
        ScriptGenerator::EmitSetProperty(m_frame.VariableName(), "Ink",
                                         Arg::Enum(m_ocv.GetInk() == EOCVInk_Dark ? "EOCVInk_Dark" : "EOCVInk_Light"));
        RecordTouchUpLines();
        return Record("CreateTemplateObjects", source, "Unable to threshold the source image!",
                      [this] { m_ocv.CreateTemplateObjects(Source()); });
    case Stage::kCharsStage:
        if (!AnySelected<EOCVObject>(m_ocv.GetNumTemplateObjects(),
                                     [this](int index) -> const EOCVObject& { return m_ocv.GetTemplateObject(index); }))
            return Refuse("No object is selected: drag around the objects of the print in the image.", this);
        return Record("CreateTemplateChars", {}, "Unable to make the characters!",
                      [this] { m_ocv.CreateTemplateChars(); });
    case Stage::kTextsStage:
        if (!AnySelected<EOCVChar>(m_ocv.GetNumTemplateChars(),
                                   [this](int index) -> const EOCVChar& { return m_ocv.GetTemplateChar(index); }))
            return Refuse("No character is selected: drag around the characters of the print in the image.", this);
        return Record("CreateTemplateTexts", {}, "Unable to make the texts!", [this] { m_ocv.CreateTemplateTexts(); });
    case Stage::kLearntStage:
        if (!AnySelected<EOCVText>(m_ocv.GetNumTemplateTexts(),
                                   [this](int index) -> const EOCVText& { return m_ocv.GetTemplateText(index); }))
            return Refuse("No text is selected: drag around the texts to learn in the image.", this);
        if (!Source())
            return Refuse("The source image has gone: choose it again.", this);
        return Record(
            "Learn", source, "Unable to learn the print!", [this] { m_ocv.Learn(Source()); }, true);
    default: return true;
    }
}

void PkvOCVLearnPage::Next()
{
    if (m_stage >= Stage::kLearntStage || !Enter(m_stage + 1))
        return;
    ++m_stage;
    UpdateControls();
    m_frame.UpdateOverlay();
}

void PkvOCVLearnPage::Back()
{
    if (m_stage <= Stage::kSourceStage)
        return;
    --m_stage;
    UpdateControls();
    m_frame.UpdateOverlay();
    UpdatePreview();
}

void PkvOCVLearnPage::UpdateControls()
{
    m_step->SetLabel(kStepTexts[m_stage]);
    const bool first = m_stage == Stage::kSourceStage;
    m_source->Enable(first);
    m_thresholdButton->Enable(first);
    m_ink.Enable(first);
    m_white.Enable(m_stage == Stage::kTouchUpStage);
    m_undo->Enable(m_stage == Stage::kTouchUpStage && m_undo->IsEnabled());
    m_group->Enable(m_stage == Stage::kCharsStage || m_stage == Stage::kTextsStage);
    m_split->Enable(m_stage == Stage::kCharsStage || m_stage == Stage::kTextsStage);
    m_back->Enable(!first);
    m_next->Enable(m_stage < Stage::kLearntStage);
    m_next->SetLabel(m_stage == Stage::kTextsStage ? "Learn" : "Next >");
}

void PkvOCVLearnPage::OpenThresholdDialog()
{
    PkvImgDoc* document = SourceDocument();
    if (!document)
    {
        Refuse("Choose the grey image or ROI that holds the print to learn.", this);
        return;
    }
    if (!m_thresholdDialog)
    {
        m_thresholdDialog = new PkvGrayscaleThrSelectionDlg(this);
        m_thresholdDialog->SetTitle("OCV learning threshold detection");
        m_thresholdDialog->OnAccepted([this](int, float) {
            GetThresholdTargets().verificationSelection = nullptr;
            OnThresholdChanged();
        });
        // Cancel keeps the threshold that the page had; the view goes back to what the page shows.
        m_thresholdDialog->OnCancelled([this] {
            GetThresholdTargets().verificationSelection = nullptr;
            m_frame.UpdateOverlay();
            UpdatePreview();
        });
    }
    m_thresholdDialog->SetSourceImage(document, Source());
    m_thresholdDialog->Show();
    // While it selects, the levels that the user picks in an image go to this dialog before any other.
    GetThresholdTargets().verificationSelection = [dialog = m_thresholdDialog](int level) {
        dialog->SetPickedLevel(level);
    };
}

void PkvOCVLearnPage::OnThresholdChanged()
{
    m_threshold = ChosenThreshold(*m_thresholdDialog);
    m_thresholdText->SetLabel(ThresholdText(m_threshold));
    m_frame.UpdateOverlay();
    UpdatePreview();
}

void PkvOCVLearnPage::ToggleThresholdedView()
{
    m_thresholdedView = !m_thresholdedView;
    UpdatePreview();
}

void PkvOCVLearnPage::UpdatePreview()
{
    PkvImgDoc* document = SourceDocument();
    if (!document || !IsActive())
        return;
    EImageBW8* image = document->GetImageBW8();
    if (!m_thresholdedView || !image || !Source())
    {
        if (document->GetPreviewImage() == &m_preview)
            document->SetPreviewBW8(false, nullptr);
        return;
    }
    const EOCVInk ink = static_cast<EOCVInk>(m_ink.GetSelection());
    const EROIBW8& roi = *Source();
    if (m_stage >= Stage::kTouchUpStage && !m_ocv.GetTemplateImage().IsEmpty())
        m_preview = InkPreview(*image, m_ocv.GetTemplateImage(), roi.GetTotalOrgX(), roi.GetTotalOrgY(),
                               m_ocv.GetTemplateLevel(), ink);
    else
    {
        int level = 0;
        if (!RunReported("Unable to threshold the source image!",
                         [&] { level = ZarnImage::AutoThreshold(&roi, static_cast<int>(m_threshold)).Value; }))
            return;
        m_preview = InkPreview(*image, roi, roi.GetTotalOrgX(), roi.GetTotalOrgY(), level, ink);
    }
    document->SetPreviewBW8(true, &m_preview);
    document->RefreshView();
}

void PkvOCVLearnPage::OnSourceChanged(PkvImgDoc* previous)
{
    if (previous && previous->GetPreviewImage() == &m_preview)
        previous->SetPreviewBW8(false, nullptr);
    if (m_stage != Stage::kSourceStage)
    {
        m_stage = Stage::kSourceStage;
        UpdateControls();
    }
    m_frame.UpdateOverlay();
    UpdatePreview();
}

void PkvOCVLearnPage::OnSetActive()
{
    if (!Source())
        m_source->SelectActiveImage(ImageType::Gray);
    m_frame.UpdateOverlay();
    UpdatePreview();
}

PkvOCVLearnPage::~PkvOCVLearnPage()
{
    GetThresholdTargets().verificationSelection = nullptr;
}

void PkvOCVLearnPage::OnKillActive()
{
    if (PkvImgDoc* document = SourceDocument(); document && document->GetPreviewImage() == &m_preview)
        document->SetPreviewBW8(false, nullptr);
}

void PkvOCVLearnPage::OnImageListChanged()
{
    m_source->OnImageListChanged();
}

void PkvOCVLearnPage::OnImageChanged()
{
    if (m_source->OnImageChanged())
        UpdatePreview();
}

} // namespace Veltrane::TalvekStudio
