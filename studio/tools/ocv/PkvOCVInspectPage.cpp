#include "tools/ocv/PkvOCVInspectPage.h"

#include "controls/Controls.h"
#include "controls/NamingDialogs.h"
#include "controls/ResultList.h"
#include "framework/ScriptGenerator.h"
#include "imaging/statistics/AutoThreshold.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/OperationSteps.h"
#include "tools/ocv/PkvOCVFrame.h"
#include "tools/ocv/PkvOCVGlobalParametersPage.h"
#include "tools/ocv/PkvOCVLearnPage.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

wxString Figure(float value, int decimals = 2)
{
    return wxString::Format("%.*f", decimals, static_cast<double>(value));
}

wxString Verdict(bool passed)
{
    return passed ? "Passed" : "Failed";
}

/// What a character failed on.
wxString Defects(const EOCVChar& item)
{
    if (item.Passed)
        return Verdict(true);
    wxString text = "Failed:";
    if (!item.PositionPassed)
        text += " position";
    if (!item.AreaPassed)
        text += " ink";
    if (!item.CorrelationPassed)
        text += " look";
    return text;
}

} // namespace

PkvOCVInspectPage::PkvOCVInspectPage(PkvOCVFrame& frame)
    : ToolPage(frame, "Inspect"), m_frame(frame), m_ocv(frame.Ocv()),
      m_image(new ImagePicker(this, "Inspected Image", {.type = ImageType::Gray})),
      m_verdict(new wxStaticText(this, wxID_ANY, "Not inspected")),
      m_texts(new ResultList(this, {"Text", "Found", "X", "Y", "Angle", "Score", "Verdict"}, wxLIST_FORMAT_RIGHT, 2)),
      m_chars(new ResultList(this, {"Text", "Char", "X", "Y", "Off", "Ink", "Correlation", "Verdict"},
                             wxLIST_FORMAT_RIGHT, 4)),
      m_positionFactor(new wxStaticText(this, wxID_ANY, {})), m_qualityFactor(new wxStaticText(this, wxID_ANY, {}))
{
    m_verdict->SetName("Verdict");
    m_texts->SetName("Texts");
    m_chars->SetName("Characters");
    m_positionFactor->SetName("Position security factor");
    m_qualityFactor->SetName("Quality security factor");
    StudioState& state = theApp().State();
    const Item factors = Group(
        "Security factors",
        {Row({"Position", m_positionFactor,
              Button(this, "Position...", [this, &state] { EditSecurityFactor(state.ocvPositionSecurityFactor); }),
              "Quality", m_qualityFactor,
              Button(this, "Quality...", [this, &state] { EditSecurityFactor(state.ocvQualitySecurityFactor); })})});
    LayOut(this, Column({m_image->InGroup(), factors, Row({Button(this, "Execute", [this] { Execute(); }), m_verdict}),
                         Group("Texts", {Grow(m_texts)}), Group("Characters", {Grow(m_chars)})}));
    m_image->OnChange([this](PkvImgDoc* previous) {
        if (previous && previous->GetPreviewImage() == &m_preview)
            previous->SetPreviewBW8(false, nullptr);
        m_frame.UpdateOverlay();
        UpdatePreview();
    });
    ShowSecurityFactors();
}

EROIBW8* PkvOCVInspectPage::Image() const
{
    return m_image->Image<EROIBW8>();
}

PkvImgDoc* PkvOCVInspectPage::ImageDocument() const
{
    return m_image->Document();
}

void PkvOCVInspectPage::EditSecurityFactor(float& factor)
{
    PkvSecurityFactorDlg dialog(factor, this);
    if (!dialog.DoModal())
        return;
    if (dialog.Factor() <= 0)
    {
        ShowMessage(
            {"A security factor must be above 0.", kApplicationTitle, MessageIcon::Error, MessageButtons::Ok, this});
        return;
    }
    factor = dialog.Factor();
    ShowSecurityFactors();
}

void PkvOCVInspectPage::ShowSecurityFactors()
{
    const StudioState& state = theApp().State();
    m_positionFactor->SetLabel(Figure(state.ocvPositionSecurityFactor, 1));
    m_qualityFactor->SetLabel(Figure(state.ocvQualitySecurityFactor, 1));
}

void PkvOCVInspectPage::ApplySecurityFactors()
{
    const StudioState& state = theApp().State();
    m_ocv.SetPositionSecurityFactor(state.ocvPositionSecurityFactor);
    m_ocv.SetQualitySecurityFactor(state.ocvQualitySecurityFactor);
    if (m_recordedPositionFactor != state.ocvPositionSecurityFactor)
        ScriptGenerator::EmitSetProperty(m_frame.VariableName(), "PositionSecurityFactor",
                                         state.ocvPositionSecurityFactor);
    if (m_recordedQualityFactor != state.ocvQualitySecurityFactor)
        ScriptGenerator::EmitSetProperty(m_frame.VariableName(), "QualitySecurityFactor",
                                         state.ocvQualitySecurityFactor);
    m_recordedPositionFactor = state.ocvPositionSecurityFactor;
    m_recordedQualityFactor = state.ocvQualitySecurityFactor;
}

void PkvOCVInspectPage::Execute()
{
    const auto refuse = [this](const std::string& text) {
        ShowMessage({text, kApplicationTitle, MessageIcon::Error, MessageButtons::Ok, this});
    };
    if (!m_ocv.IsLearnt())
        return refuse("Nothing has been learnt yet: learn a print on the Learn page first.");
    EROIBW8* image = Image();
    if (!image)
        return refuse("Choose the grey image or ROI to inspect.");

    m_frame.GlobalParametersPage().ApplyTo(m_ocv);
    ApplySecurityFactors();
    if (!RunTimed("EOCV::Inspect", "Unable to inspect the print!", [&] { m_ocv.Inspect(image); }))
        return;
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "Inspect", {m_image->Argument()});
    RefreshResults();
    m_frame.UpdateOverlay();
    if (PkvImgDoc* document = ImageDocument())
        document->RefreshView();
}

void PkvOCVInspectPage::RefreshResults()
{
    if (!m_ocv.IsInspected())
    {
        m_verdict->SetLabel("Not inspected");
        m_texts->SetRows({});
        m_chars->SetRows({});
        return;
    }
    m_verdict->SetLabel(m_ocv.IsPassed() ? "Passed" : "Failed");
    std::vector<ResultList::Cells> texts, chars;
    for (int index = 0; index < m_ocv.GetNumFoundTexts(); ++index)
    {
        const EOCVText& text = m_ocv.GetFoundText(index);
        texts.push_back({wxString::Format("%d", index), text.Found ? "Yes" : "No", Figure(text.CenterX),
                         Figure(text.CenterY), Figure(text.Angle), Figure(text.Score), Verdict(text.Passed)});
    }
    for (int index = 0; index < m_ocv.GetNumFoundChars(); ++index)
    {
        const EOCVChar& item = m_ocv.GetFoundChar(index);
        chars.push_back({wxString::Format("%d", item.Text), wxString::Format("%d", item.IndexInText),
                         Figure(item.CenterX), Figure(item.CenterY), Figure(item.PositionError),
                         wxString::Format("%+.1f %%", 100.0 * item.AreaDeviation), Figure(item.Correlation),
                         Defects(item)});
    }
    m_texts->SetRows(std::move(texts));
    m_chars->SetRows(std::move(chars));
    Layout();
}

void PkvOCVInspectPage::ToggleThresholdedView()
{
    m_thresholdedView = !m_thresholdedView;
    UpdatePreview();
}

void PkvOCVInspectPage::UpdatePreview()
{
    PkvImgDoc* document = ImageDocument();
    if (!document || !IsActive())
        return;
    EImageBW8* whole = document->GetImageBW8();
    EROIBW8* image = Image();
    if (!m_thresholdedView || !whole || !image)
    {
        if (document->GetPreviewImage() == &m_preview)
            document->SetPreviewBW8(false, nullptr);
        return;
    }
    const uint32_t threshold = m_frame.GlobalParametersPage().Threshold();
    int level = 0;
    if (!RunReported("Unable to threshold the inspected image!",
                     [&] { level = ZarnImage::AutoThreshold(image, static_cast<int>(threshold)).Value; }))
        return;
    m_preview = InkPreview(*whole, *image, image->GetTotalOrgX(), image->GetTotalOrgY(), level, m_ocv.GetInk());
    document->SetPreviewBW8(true, &m_preview);
    document->RefreshView();
}

void PkvOCVInspectPage::OnSetActive()
{
    if (!Image())
        m_image->SelectActiveImage(ImageType::Gray);
    ShowSecurityFactors();
    m_frame.UpdateOverlay();
    UpdatePreview();
}

void PkvOCVInspectPage::OnKillActive()
{
    if (PkvImgDoc* document = ImageDocument(); document && document->GetPreviewImage() == &m_preview)
        document->SetPreviewBW8(false, nullptr);
}

void PkvOCVInspectPage::OnImageListChanged()
{
    m_image->OnImageListChanged();
}

void PkvOCVInspectPage::OnImageChanged()
{
    if (m_image->OnImageChanged())
        UpdatePreview();
}

} // namespace Veltrane::TalvekStudio
