#include "operations/measures/PkvEImgSimpleThrPage.h"

#include "controls/Ramp.h"
#include "core/EException.h"
#include "framework/ScriptGenerator.h"
#include "imaging/point/Thresholds.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shell/kit/OperationSteps.h"
#include "shell/kit/PixelReads.h"

#include <wx/slider.h>
#include <wx/spinbutt.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

constexpr int kMaxLevel = kGreyLevels - 1, kMaxPercentage = 100;

/// What the script names an automatic mode by; the library's enumerators, written as the page writes them.
const char* AutomaticModeName(int mode)
{
    switch (mode)
    {
    case EThresholdMode_MinResidue: return " EThresholdMode_MinResidue";
    case EThresholdMode_MaxEntropy: return " EThresholdMode_MaxEntropy";
    default: return " EThresholdMode_Isodata";
    }
}

} // namespace

PkvEImgSimpleThrPage::PkvEImgSimpleThrPage(ToolFrame& frame, int& level)
    : ToolPage(frame, "Simple Threshold"), m_level(level), m_slots(this),
      m_modes(this, {"Absolute", "Relative", "Minimum residue", "Maximum entropy", "Iso-data"},
              ThresholdModeIndex(EThresholdMode_MinResidue)),
      m_absolute(new CNumberEdit(this, {.maximum = kMaxLevel, .clamp = true, .spin = true, .columns = 4})),
      m_relative(
          new CNumberEdit(this, {.maximum = kMaxPercentage, .value = 50, .clamp = true, .spin = true, .columns = 4})),
      m_slider(new wxSlider(this, wxID_ANY, kMaxLevel - std::max(level, 0), 0, kMaxLevel, wxDefaultPosition,
                            wxDefaultSize, wxSL_VERTICAL)),
      m_preview(CheckBox(this, "Preview Mode", true)), m_above(this, {"White", "Reddish", "Gray"}),
      m_below(this, {"Black", "Bluish", "Gray"})
{
    m_absolute->SetName("Absolute threshold value");
    m_relative->SetName("Relative threshold value");
    m_slider->SetName("Threshold slider");
    m_absolute->SetValue(std::max(level, 0));
    m_relative->SetValue(m_percentage);
    SetThresholdToolTips(m_modes, m_above, m_below);
    m_absolute->SetToolTip("Absolute threshold value");
    m_relative->SetToolTip("Relative threshold value");
    m_slider->SetToolTip("Set absolute/relative threshold");

    theApp().State().threshold.mode = 1; // any grey document with threshold display shows the level
    theApp().State().threshold.windowPreview = false;
    LayOutControls();
    BindEvents();
    UpdateEditStates();
    m_preview->Enable(false);
}

void PkvEImgSimpleThrPage::LayOutControls()
{
    const Item modes = Table(
        {{m_modes[0], m_absolute}, {m_modes[1], Row({m_relative, "%"})}, {m_modes[2]}, {m_modes[3]}, {m_modes[4]}});
    const Item scale = Row({Column({Grow(m_slider)}), Column({Grow(new Ramp(this, wxVERTICAL))})});
    const Item colors = Table({{"Above or on threshold", "Below threshold"},
                               {m_above[0], m_below[0]},
                               {m_above[1], m_below[1]},
                               {m_above[2], m_below[2]}});
    wxButton* execute = Button(
        this, "Execute", [this] { Execute(); }, "Execute Operation");
    m_slider->SetMinSize(FromDIP(wxSize(-1, 200)));
    LayOut(this, Row({Grow(m_slots.Items()),
                      Column({Row({Column({modes, m_preview, colors}), scale}), Stretch(), ButtonRow({execute})})}));
}

void PkvEImgSimpleThrPage::BindEvents()
{
    for (int index = 0; index < std::ssize(kThresholdModes); ++index)
        m_modes[index]->Bind(wxEVT_RADIOBUTTON, [this, index](wxCommandEvent&) {
            switch (const int mode = kThresholdModes[index])
            {
            case kAbsoluteMode: SelectAbsolute(); break;
            case EThresholdMode_Relative: SelectRelative(); break;
            default: SelectAutomatic(mode);
            }
        });
    m_absolute->OnEntered([this] { SelectAbsolute(); });
    m_relative->OnEntered([this] { SelectRelative(); });
    m_absolute->OnChange([this] { OnAbsoluteTyped(); });
    m_relative->OnChange([this] {
        if (!m_relative->Edit()->IsEmpty())
            ComputeRelativeLevel(m_relative->GetValue());
    });
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlide(); });
    m_preview->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        ShowPreview(m_preview->IsChecked());
        RedrawSource();
    });
    const auto recolor = [this] {
        if (PkvImgDoc* document = SourceDocument())
            document->SetThresholdLevels(AboveColor(), BelowColor());
    };
    for (wxRadioButton* button : {m_above[0], m_above[1], m_above[2], m_below[0], m_below[1], m_below[2]})
        button->Bind(wxEVT_RADIOBUTTON, [recolor](wxCommandEvent&) { recolor(); });
    m_slots.source->OnChange([this](PkvImgDoc* previous) { OnSourceChanged(previous); });
}

ThresholdColor PkvEImgSimpleThrPage::AboveColor() const
{
    return kThresholdAboveColors[m_above.GetSelection()];
}

ThresholdColor PkvEImgSimpleThrPage::BelowColor() const
{
    return kThresholdBelowColors[m_below.GetSelection()];
}

void PkvEImgSimpleThrPage::SetMode(int mode)
{
    m_mode = mode;
    m_modes.SetSelection(ThresholdModeIndex(mode));
    UpdateEditStates();
    UpdateSlider();
}

void PkvEImgSimpleThrPage::SelectAbsolute()
{
    SetMode(kAbsoluteMode);
}

void PkvEImgSimpleThrPage::SelectRelative()
{
    SetMode(EThresholdMode_Relative);
    if (!m_relative->Edit()->IsEmpty())
        ComputeRelativeLevel(m_relative->GetValue());
}

void PkvEImgSimpleThrPage::SelectAutomatic(int mode)
{
    SetMode(mode);
    ComputeAutomaticLevel();
}

void PkvEImgSimpleThrPage::SelectMinimumResidue()
{
    SetMode(EThresholdMode_MinResidue);
    if (SourceDocument())
        ShowPreview(m_preview->IsChecked());
    ComputeAutomaticLevel();
}

void PkvEImgSimpleThrPage::PickLevel(int level)
{
    if (!SourceDocument())
        return;
    SelectAbsolute();
    SetLevel(level);
}

// A change of the number in an automatic mode is a step of the spin: the user takes the level in hand.
void PkvEImgSimpleThrPage::OnAbsoluteTyped()
{
    if (IsRelative() || m_absolute->Edit()->IsEmpty())
        return;
    if (IsAutomatic())
        SelectAbsolute();
    SetLevel(m_absolute->GetValue());
}

void PkvEImgSimpleThrPage::OnSlide()
{
    if (IsAutomatic())
        SelectAbsolute();
    const int value = m_slider->GetMax() - m_slider->GetValue();
    if (IsRelative())
        ComputeRelativeLevel(value);
    else
        SetLevel(value);
}

// A source without pixels has no level to find: the level stays. The page computes it also while a closing document
// hands the source on, where an error could not be shown.
void PkvEImgSimpleThrPage::ComputeAutomaticLevel()
{
    if (const EROIBW8* source = m_slots.Source(); source && !source->IsVoid() && !source->IsEmpty())
        SetLevel(GetAutoThreshold(source, m_mode));
}

void PkvEImgSimpleThrPage::ComputeRelativeLevel(int percentage)
{
    m_percentage = std::clamp(percentage, 0, kMaxPercentage);
    m_relative->SetValue(m_percentage);
    UpdateSlider();
    const EROIBW8* source = m_slots.Source();
    if (!source)
        return;
    try
    {
        ZarnImage::Histogram(source, &m_histogram);
        int level = EThresholdMode_Relative;
        float below = 0, above = 0;
        ZarnImage::HistogramThreshold(&m_histogram, level, below, above,
                                      static_cast<float>(m_percentage) / kMaxPercentage, 0, kMaxLevel);
        m_level = theApp().State().threshold.level = level;
        m_absolute->SetValue(std::min(level, kMaxLevel));
        RedrawSource();
    }
    catch (const EException& exception)
    {
        ShowErrorDetails("Threshold computation error", exception.What());
    }
}

// The level of the preview, which the absolute edit always shows.
void PkvEImgSimpleThrPage::SetLevel(int level)
{
    m_level = theApp().State().threshold.level = std::clamp(level, 0, kMaxLevel);
    m_absolute->SetValue(m_level);
    UpdateSlider();
    RedrawSource();
}

// The slider counts from the top, where the ramp beside it is white.
void PkvEImgSimpleThrPage::UpdateSlider()
{
    const int last = IsRelative() ? kMaxPercentage : kMaxLevel;
    if (m_slider->GetMax() != last)
        m_slider->SetRange(0, last);
    m_slider->SetValue(last - std::clamp(IsRelative() ? m_percentage : m_level, 0, last));
}

void PkvEImgSimpleThrPage::UpdateEditStates()
{
    for (CNumberEdit* edit : {m_absolute, m_relative})
    {
        const bool inUse = (edit == m_relative) == IsRelative();
        edit->SetEditable(inUse);
        edit->Spin()->Enable(inUse);
    }
}

void PkvEImgSimpleThrPage::ShowPreview(bool on)
{
    theApp().State().threshold.windowPreview = on;
    if (PkvImgDoc* document = SourceDocument())
        document->SetThresholdDisplay(AboveColor(), BelowColor(), on);
}

void PkvEImgSimpleThrPage::RedrawSource()
{
    if (PkvImgDoc* document = SourceDocument())
        document->RefreshView();
}

void PkvEImgSimpleThrPage::OnSourceChanged(PkvImgDoc* previous)
{
    if (previous)
    {
        previous->SetThresholdDisplay(AboveColor(), BelowColor(), false);
        previous->RefreshView();
    }
    m_preview->Enable(SourceDocument() != nullptr);
    RedrawSource();
    SelectMinimumResidue();
}

void PkvEImgSimpleThrPage::OnImageListChanged()
{
    m_slots.source->OnImageListChanged();
    m_preview->Enable(SourceDocument() != nullptr);
    m_slots.destination->OnImageListChanged();
    if (GetParent()->IsShownOnScreen())
        SelectMinimumResidue();
}

void PkvEImgSimpleThrPage::OnImageChanged()
{
    if (m_slots.source->OnImageChanged())
    {
        RedrawSource();
        m_preview->Enable(true);
    }
    m_slots.destination->OnImageChanged();
}

void PkvEImgSimpleThrPage::OnSetActive()
{
    if (!SourceDocument())
        return;
    theApp().State().threshold.mode = 1;
    theApp().State().threshold.level = m_level;
    ShowPreview(m_preview->IsChecked());
    RedrawSource();
}

void PkvEImgSimpleThrPage::OnKillActive()
{
    ShowPreview(false);
    RedrawSource();
}

void PkvEImgSimpleThrPage::OnFrameActivated()
{
    theApp().State().threshold.level = m_level;
    if (!SourceDocument())
        return;
    ShowPreview(m_preview->IsChecked());
    RedrawSource();
}

void PkvEImgSimpleThrPage::OnFrameClosing()
{
    ShowPreview(false);
    RedrawSource();
}

void PkvEImgSimpleThrPage::Execute()
{
    const int mode = m_mode;
    const int level = m_absolute->Edit()->IsEmpty() ? 0 : m_absolute->GetValue();
    const float fraction = IsRelative() && !m_relative->Edit()->IsEmpty()
                               ? static_cast<float>(m_relative->GetValue()) / kMaxPercentage
                               : kDefaultRelativeFraction;
    m_slots.Run(
        "ZarnImage::Threshold",
        [&] {
            ZarnImage::Threshold(m_slots.Source(), m_slots.Destination(), mode == kAbsoluteMode ? level : mode, 0, 255,
                                 fraction);
        },
        [&](ScriptArguments arguments) {
            std::string basicName = "ZarnImage::Threshold";
            if (mode == kAbsoluteMode)
                arguments.emplace_back(level);
            else if (mode == EThresholdMode_Relative)
            {
                arguments.insert(arguments.end(),
                                 {Arg::Enum(" EThresholdMode_Relative"), Arg::Name(" 0"), Arg::Name(" 255"), fraction});
                basicName = "ZarnImage::ThresholdBW8LowHigh";
            }
            else
                arguments.push_back(Arg::Enum(AutomaticModeName(mode)));
            ScriptGenerator::EmitMethodCallPerLanguage({}, WithBasicName("ZarnImage::Threshold", basicName), arguments);
        });
}

} // namespace Veltrane::TalvekStudio
