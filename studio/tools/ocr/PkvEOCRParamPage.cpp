#include "tools/ocr/PkvEOCRParamPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "controls/NumberField.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "imaging/statistics/AutoThreshold.h"
#include "operations/selection/PkvGrayscaleThrSelectionDlg.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRSrcImgPage.h"

#include <cmath>
#include <utility>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr int kLargestSize = 32767;
constexpr float kPercent = 100;
/// One percent, in tenths of a percent: the last decimal of the relative spacing's edit.
constexpr int kRelativeSpacingStep = 10;

struct ColorItem
{
    const char* label;
    EOCRColor color;
    const char* enumerator;
};

// The list's order, which is not that of the codes.
constexpr ColorItem kColors[] = {
    {"White on Black", EOCRColor_WhiteOnBlack, "EOCRColor_WhiteOnBlack"},
    {"Black on White", EOCRColor_BlackOnWhite, "EOCRColor_BlackOnWhite"},
    {"Light on Dark", EOCRColor_LightOnDark, "EOCRColor_LightOnDark"},
    {"Dark on Light", EOCRColor_DarkOnLight, "EOCRColor_DarkOnLight"},
};

int ColorItemOf(EOCRColor color)
{
    for (int item = 0; item < int(std::size(kColors)); ++item)
        if (kColors[item].color == color)
            return item;
    return 0;
}

struct ModeName
{
    int mode;
    const char* shown;
    const char* enumerator;
};

constexpr ModeName kThresholdModes[] = {
    {EThresholdMode_Isodata, "IsoData", "EThresholdMode_Isodata"},
    {EThresholdMode_MaxEntropy, "MaxEntropy", "EThresholdMode_MaxEntropy"},
    {EThresholdMode_MinResidue, "MinResidue", "EThresholdMode_MinResidue"},
    {EThresholdMode_Relative, "Relative", "EThresholdMode_Relative"},
};

const ModeName* FindMode(int threshold)
{
    for (const ModeName& mode : kThresholdModes)
        if (mode.mode == threshold)
            return &mode;
    return nullptr;
}

CNumberEdit* SizeEdit(wxWindow* parent, int value)
{
    return new CNumberEdit(
        parent,
        {.minimum = 0, .maximum = kLargestSize, .value = double(value), .clamp = true, .spin = true, .columns = 6});
}

} // namespace

void RecordedSegmentation::TakeFrom(const EOCR& reader)
{
    textColor = reader.GetTextColor();
    minCharWidth = reader.GetMinCharWidth();
    maxCharWidth = reader.GetMaxCharWidth();
    minCharHeight = reader.GetMinCharHeight();
    maxCharHeight = reader.GetMaxCharHeight();
    charSpacing = reader.GetCharSpacing();
    relativeSpacing = reader.GetRelativeSpacing();
    noiseArea = reader.GetNoiseArea();
    cutLargeChars = reader.GetCutLargeChars();
    removeNarrowOrFlat = reader.GetRemoveNarrowOrFlat();
    removeBorder = reader.GetRemoveBorder();
    segmentationMode = reader.GetSegmentationMode();
}

bool RecordedSegmentation::Record(const EOCR& reader, const std::string& variable, bool thresholdChanged)
{
    const bool recording = ScriptGenerator::IsEnabled();
    bool changed = false;
    auto record = [&](bool differs, const char* property, const std::function<ScriptArgument()>& value) {
        if (!differs)
            return;
        changed = true;
        if (recording)
            ScriptGenerator::EmitSetProperty(variable, property, value());
    };
    auto number = [](int value) { return [value] { return ScriptArgument(value); }; };
    auto flag = [](bool value) { return [value] { return ScriptArgument(value); }; };

    record(reader.GetTextColor() != textColor, "TextColor",
           [&] { return Arg::Enum(kColors[ColorItemOf(reader.GetTextColor())].enumerator); });
    record(reader.GetMinCharWidth() != minCharWidth, "MinCharWidth", number(reader.GetMinCharWidth()));
    record(reader.GetMaxCharWidth() != maxCharWidth, "MaxCharWidth", number(reader.GetMaxCharWidth()));
    record(reader.GetMinCharHeight() != minCharHeight, "MinCharHeight", number(reader.GetMinCharHeight()));
    record(reader.GetMaxCharHeight() != maxCharHeight, "MaxCharHeight", number(reader.GetMaxCharHeight()));
    record(reader.GetCharSpacing() != charSpacing, "CharSpacing", number(reader.GetCharSpacing()));
    if (thresholdChanged)
    {
        const ModeName* mode = FindMode(reader.GetThreshold());
        record(true, "Threshold",
               [&] { return mode ? Arg::Enum(mode->enumerator) : ScriptArgument(reader.GetThreshold()); });
        if (reader.GetThreshold() == EThresholdMode_Relative)
            record(true, "RelativeThreshold", [&] { return ScriptArgument(reader.GetRelativeThreshold()); });
    }
    record(reader.GetNoiseArea() != noiseArea, "NoiseArea", number(reader.GetNoiseArea()));
    record(reader.GetSegmentationMode() != segmentationMode, "SegmentationMode", [&] {
        return Arg::Enum(reader.GetSegmentationMode() == ESegmentationMode_RepasteObjects
                             ? "ESegmentationMode_RepasteObjects"
                             : "ESegmentationMode_KeepObjects");
    });
    record(reader.GetCutLargeChars() != cutLargeChars, "CutLargeChars", flag(reader.GetCutLargeChars()));
    record(reader.GetRemoveNarrowOrFlat() != removeNarrowOrFlat, "RemoveNarrowOrFlat",
           flag(reader.GetRemoveNarrowOrFlat()));
    record(reader.GetRemoveBorder() != removeBorder, "RemoveBorder", flag(reader.GetRemoveBorder()));
    record(reader.GetRelativeSpacing() != relativeSpacing, "RelativeSpacing",
           [&] { return ScriptArgument(reader.GetRelativeSpacing()); });
    TakeFrom(reader);
    return changed;
}

std::string ThresholdText(int threshold, const EROIBW8* source, float relativeThreshold)
{
    const ModeName* mode = FindMode(threshold);
    if (!mode)
        return std::to_string(threshold);
    if (!source)
        return mode->shown;
    const int level = ZarnImage::AutoThreshold(source, threshold, relativeThreshold).Value;
    return std::string(mode->shown) + "(" + std::to_string(level) + ")";
}

PkvEOCRParamPage::PkvEOCRParamPage(PkvEOCRFrame& frame)
    : ToolPage(frame, "Segmentation Parameters"), m_frame(frame), m_recorded(frame.Reader())
{
    using namespace Ui;
    const EOCR& reader = frame.Reader();
    m_threshold = new CNoCarEdit(this, {}, 16);
    wxButton* select = Button(this, "Select", [this] { OnSelectThreshold(); });
    m_color = Choice(this, LabelsOf(kColors), ColorItemOf(reader.GetTextColor()), [this] { OnColorPicked(); });
    m_minWidth = SizeEdit(this, reader.GetMinCharWidth());
    m_maxWidth = SizeEdit(this, reader.GetMaxCharWidth());
    m_minHeight = SizeEdit(this, reader.GetMinCharHeight());
    m_maxHeight = SizeEdit(this, reader.GetMaxCharHeight());
    m_spacing = SizeEdit(this, reader.GetCharSpacing());
    m_noiseArea = SizeEdit(this, reader.GetNoiseArea());
    m_cutLarge = CheckBox(this, "Cut large characters", reader.GetCutLargeChars(),
                          [this] { Apply([&](EOCR& ocr) { ocr.SetCutLargeChars(m_cutLarge->IsChecked()); }); });
    m_removeNarrowOrFlat = CheckBox(this, "Remove Narrow Or Flat", reader.GetRemoveNarrowOrFlat(), [this] {
        Apply([&](EOCR& ocr) { ocr.SetRemoveNarrowOrFlat(m_removeNarrowOrFlat->IsChecked()); });
    });
    m_removeBorder = CheckBox(this, "Remove Border", reader.GetRemoveBorder(),
                              [this] { Apply([&](EOCR& ocr) { ocr.SetRemoveBorder(m_removeBorder->IsChecked()); }); });
    m_relativeSpacing = new CFloatEdit(this, {.minimum = 0,
                                              .maximum = 4000,
                                              .value = reader.GetRelativeSpacing() * kPercent,
                                              .decimals = 1,
                                              .spin = true,
                                              .step = kRelativeSpacingStep,
                                              .columns = 6});
    m_mode = Choice(this, {"Keep Objects", "Repaste Objects"},
                    reader.GetSegmentationMode() == ESegmentationMode_KeepObjects ? 0 : 1, [this] {
                        Apply([&](EOCR& ocr) {
                            ocr.SetSegmentationMode(m_mode->GetSelection() == 0 ? ESegmentationMode_KeepObjects
                                                                                : ESegmentationMode_RepasteObjects);
                        });
                    });

    const std::pair<CNumberEdit*, void (EOCR::*)(int)> sizes[] = {
        {m_minWidth, &EOCR::SetMinCharWidth},   {m_maxWidth, &EOCR::SetMaxCharWidth},
        {m_minHeight, &EOCR::SetMinCharHeight}, {m_maxHeight, &EOCR::SetMaxCharHeight},
        {m_spacing, &EOCR::SetCharSpacing},     {m_noiseArea, &EOCR::SetNoiseArea}};
    for (const auto& [edit, set] : sizes)
        edit->OnChange([this, edit = edit, set = set] { OnSizeTyped(edit, set); });
    m_relativeSpacing->OnChange([this] { OnRelativeSpacingTyped(); });

    LayOut(this, Column({Table({{"Threshold", Grow(m_threshold), select}, {"Chars Color", m_color}}),
                         Row({Group("Size", {Table({{"Min Width", m_minWidth, "Max Width", m_maxWidth},
                                                    {"Min Height", m_minHeight, "Max Height", m_maxHeight},
                                                    {"Spacing", m_spacing, "Noise Area", m_noiseArea}})}),
                              Group("Filters", {m_cutLarge, m_removeNarrowOrFlat, m_removeBorder})}),
                         Table({{"Relative Spacing (%)", m_relativeSpacing}, {"Segmentation Mode", m_mode}})}));
}

PkvEOCRParamPage::~PkvEOCRParamPage() = default;

void PkvEOCRParamPage::Initialise()
{
    m_initialised = true;
    ShowSettings();
    CentreMarker();
    if (PkvImgDoc* document = m_frame.CurrentDocument())
        document->SetOCRSizeMarkerMode(true, m_frame.Slot());
    ShowThreshold();
}

void PkvEOCRParamPage::ShowSettings()
{
    const EOCR& reader = m_frame.Reader();
    m_minWidth->SetValue(reader.GetMinCharWidth());
    m_maxWidth->SetValue(reader.GetMaxCharWidth());
    m_minHeight->SetValue(reader.GetMinCharHeight());
    m_maxHeight->SetValue(reader.GetMaxCharHeight());
    m_spacing->SetValue(reader.GetCharSpacing());
    m_noiseArea->SetValue(reader.GetNoiseArea());
    m_relativeSpacing->SetValue(reader.GetRelativeSpacing() * kPercent);
    m_cutLarge->SetValue(reader.GetCutLargeChars());
    m_removeNarrowOrFlat->SetValue(reader.GetRemoveNarrowOrFlat());
    m_removeBorder->SetValue(reader.GetRemoveBorder());
    m_color->SetSelection(ColorItemOf(reader.GetTextColor()));
    m_mode->SetSelection(reader.GetSegmentationMode() == ESegmentationMode_KeepObjects ? 0 : 1);
}

void PkvEOCRParamPage::Apply(const std::function<void(EOCR&)>& change)
{
    change(m_frame.Reader());
    m_frame.SourcePage().Segment();
}

void PkvEOCRParamPage::OnColorPicked()
{
    const int item = m_color->GetSelection();
    if (item != wxNOT_FOUND)
        Apply([&](EOCR& ocr) { ocr.SetTextColor(kColors[item].color); });
}

void PkvEOCRParamPage::OnSizeTyped(CNumberEdit* edit, void (EOCR::*set)(int))
{
    if (!m_initialised || edit->Edit()->IsEmpty())
        return;
    const int value = edit->GetValue(); // writes the largest size back in place of a larger one
    Apply([&](EOCR& ocr) { (ocr.*set)(value); });
}

void PkvEOCRParamPage::OnRelativeSpacingTyped()
{
    if (IsIncompleteNumber(m_relativeSpacing->Edit()))
        return;
    const float fraction = std::max(m_relativeSpacing->GetValue(), 0.f) / kPercent;
    Apply([&](EOCR& ocr) { ocr.SetRelativeSpacing(fraction); });
}

bool PkvEOCRParamPage::ScriptChangedParameters()
{
    if (!m_initialised)
        return false;
    return m_recorded.Record(m_frame.Reader(), m_frame.VariableName(), std::exchange(m_thresholdChanged, false));
}

void PkvEOCRParamPage::RefreshFromOCR()
{
    m_recorded.TakeFrom(m_frame.Reader());
    m_thresholdChanged = false;
    if (m_initialised)
    {
        ShowThreshold();
        ShowSettings();
    }
    m_frame.SourcePage().Segment();
}

void PkvEOCRParamPage::ShowThreshold()
{
    if (!m_initialised)
        return;
    const EOCR& reader = m_frame.Reader();
    std::string text;
    try
    {
        text = ThresholdText(reader.GetThreshold(), m_frame.SourcePage().Image(), reader.GetRelativeThreshold());
    }
    catch (const EException&)
    {
        text = ThresholdText(reader.GetThreshold(), nullptr, reader.GetRelativeThreshold());
    }
    m_threshold->ChangeValue(text);
    m_frame.SourcePage().Segment();
}

void PkvEOCRParamPage::OnSelectThreshold()
{
    PkvImgDoc* document = m_frame.CurrentDocument();
    if (!document || IsSelectingThreshold())
        return;
    if (!m_thresholdDialog)
    {
        m_thresholdDialog = std::make_unique<PkvGrayscaleThrSelectionDlg>(nullptr);
        m_thresholdDialog->OnAccepted(
            [this](int threshold, float fraction) { OnThresholdSelected(threshold, fraction); });
        m_thresholdDialog->OnCancelled([this] { TurnMarkerOn(); });
    }
    const EOCR& reader = m_frame.Reader();
    m_thresholdDialog->SetSourceImage(document, m_frame.SourcePage().Image());
    const int threshold = reader.GetThreshold();
    if (threshold >= EThresholdMode_Isodata && threshold <= EThresholdMode_MinResidue)
        m_thresholdDialog->SetMode(threshold);
    else if (threshold == EThresholdMode_Relative)
    {
        m_thresholdDialog->SetMode(EThresholdMode_Relative);
        m_thresholdDialog->SetPercentage(static_cast<int>(std::floor(reader.GetRelativeThreshold() * kPercent + 0.5f)));
    }
    else
    {
        m_thresholdDialog->SetMode(PkvGrayscaleThrSelectionDlg::kAbsoluteMode);
        m_thresholdDialog->SetThreshold(threshold);
    }
    m_thresholdDialog->SetTitle(wxString::Format("Threshold Detection (%s)", m_frame.VariableName()));
    m_thresholdDialog->Show();
    document->SetOCRSizeMarkerMode(false, DisplayModes::kNoTool);
}

void PkvEOCRParamPage::OnThresholdSelected(int threshold, float fraction)
{
    m_thresholdChanged = true;
    EOCR& reader = m_frame.Reader();
    reader.SetThreshold(threshold);
    if (threshold == EThresholdMode_Relative)
        reader.SetRelativeThreshold(fraction);
    if (m_initialised)
    {
        ShowThreshold();
        TurnMarkerOn();
    }
}

void PkvEOCRParamPage::CancelThresholdSelection()
{
    if (IsSelectingThreshold())
        m_thresholdDialog->OnCancel();
}

bool PkvEOCRParamPage::IsSelectingThreshold() const
{
    return m_thresholdDialog && m_thresholdDialog->IsShown();
}

void PkvEOCRParamPage::TurnMarkerOn()
{
    if (PkvImgDoc* document = m_frame.CurrentDocument())
        document->SetOCRSizeMarkerMode(true, m_frame.Slot());
}

void PkvEOCRParamPage::CentreMarker()
{
    const EROIBW8* image = m_frame.SourcePage().Image();
    PkvImgDoc* document = m_frame.CurrentDocument();
    if (!document || !image)
        return;
    m_markerX = image->GetTotalOrgX() + image->GetWidth() / 2;
    m_markerY = image->GetTotalOrgY() + image->GetHeight() / 2;
    document->RefreshView();
}

void PkvEOCRParamPage::SetMarker(int x, int y)
{
    if (PkvImgDoc* document = m_frame.CurrentDocument())
    {
        m_markerX = x;
        m_markerY = y;
        document->RefreshView();
    }
}

void PkvEOCRParamPage::OnSetActive()
{
    if (!m_initialised)
        Initialise();
    PkvImgDoc* document = m_frame.CurrentDocument();
    if (!document)
        return;
    if (document->GetOCRPickMode())
        document->SetOCRPickMode(false, DisplayModes::kNoTool);
    if (IsSelectingThreshold())
        return;
    document->SetOCRSizeMarkerMode(true, m_frame.Slot());
    if (m_resegment)
        m_frame.SourcePage().Segment();
}

} // namespace Veltrane::TalvekStudio
