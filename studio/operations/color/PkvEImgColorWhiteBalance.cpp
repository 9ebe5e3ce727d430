#include "operations/color/PkvEImgColorWhiteBalance.h"

#include "imaging/statistics/PixelStatistics.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ambrix::ZarnColor;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

constexpr float kFullLevel = 255;
constexpr int kNoPreset = 0;

constexpr NumberFormat kGain{.minimum = -400, .maximum = 400, .value = 1, .decimals = 2, .clamp = true, .spin = true};
constexpr NumberFormat kGamma{.value = 1, .decimals = 3};
constexpr NumberFormat kLevel{.value = kFullLevel, .decimals = 1};

struct PresetValue
{
    float value;
    const char* getter = nullptr;
};

template <size_t count>
struct Preset
{
    const char* label;
    PresetValue values[count];
};

constexpr Preset<1> kGammaPresets[] = {
    {"None", {{1}}},
    {"PAL", {{GetPalGamma(), "ZarnColor::GetPalGamma()"}}},
    {"NTSC", {{GetNtscGamma(), "ZarnColor::GetNtscGamma()"}}},
    {"SMPTE", {{GetSmpteGamma(), "ZarnColor::GetSmpteGamma()"}}},
    {"Compensate PAL", {{GetCompensatePalGamma(), "ZarnColor::GetCompensatePalGamma()"}}},
    {"Compensate NTSC", {{GetCompensateNtscGamma(), "ZarnColor::GetCompensateNtscGamma()"}}},
    {"Compensate SMPTE", {{GetCompensateSmpteGamma(), "ZarnColor::GetCompensateSmpteGamma()"}}},
};

constexpr Preset<kColorComponents> kWhitePresets[] = {
    {"None", {{kFullLevel}, {kFullLevel}, {kFullLevel}}},
    {"A (Incandescent)",
     {{GetCieAR(), "ZarnColor::GetCieAR()"},
      {GetCieAG(), "ZarnColor::GetCieAG()"},
      {GetCieAB(), "ZarnColor::GetCieAB()"}}},
    {"D50 (Print)",
     {{GetCieD50R(), "ZarnColor::GetCieD50R()"},
      {GetCieD50G(), "ZarnColor::GetCieD50G()"},
      {GetCieD50B(), "ZarnColor::GetCieD50B()"}}},
    {"D55 (Photo)",
     {{GetCieD55R(), "ZarnColor::GetCieD55R()"},
      {GetCieD55G(), "ZarnColor::GetCieD55G()"},
      {GetCieD55B(), "ZarnColor::GetCieD55B()"}}},
    {"D65 (DayLight)",
     {{GetCieD65R(), "ZarnColor::GetCieD65R()"},
      {GetCieD65G(), "ZarnColor::GetCieD65G()"},
      {GetCieD65B(), "ZarnColor::GetCieD65B()"}}},
    {"F (Fluorescent)",
     {{GetCieFR(), "ZarnColor::GetCieFR()"},
      {GetCieFG(), "ZarnColor::GetCieFG()"},
      {GetCieFB(), "ZarnColor::GetCieFB()"}}},
};

} // namespace

void PkvEImgColorWhiteBalance::Setting::Set(float number, const char* presetGetter)
{
    value = number;
    getter = presetGetter;
    edit->SetValue(number);
}

PkvEImgColorWhiteBalance::PkvEImgColorWhiteBalance(const WindowSite& site)
    : ZarnDialog(site, "Error while performing Transform !"), m_lookups(new LookupPicker(this)),
      m_gain(new CFloatEdit(this, kGain)), m_gamma{new CFloatEdit(this, kGamma), 1},
      m_white{{{WithTip(new CFloatEdit(this, kLevel), "Red Reference"), kFullLevel},
               {WithTip(new CFloatEdit(this, kLevel), "Green Reference"), kFullLevel},
               {WithTip(new CFloatEdit(this, kLevel), "Blue Reference"), kFullLevel}}},
      m_gammaPresets(Choice(this, LabelsOf(kGammaPresets), kNoPreset, [this] { OnGammaPreset(); })),
      m_whitePresets(Choice(this, LabelsOf(kWhitePresets), kNoPreset, [this] { OnWhitePreset(); }))
{
    AddSource({.type = ImageType::Color});
    AddDestination({.type = ImageType::Color});
    m_gammaPresets->SetToolTip("Predefined Gamma");
    m_whitePresets->SetToolTip("Predefined White Reference");
    TakeTypedValues(m_gamma, m_gammaPresets);
    for (Setting& level : m_white)
        TakeTypedValues(level, m_whitePresets);

    wxButton* fromSource = Button(
        this, "From Source", [this] { OnFromSource(); }, "Get White Reference from Src Image");
    const Item white = Table({{"Red", Grow(m_white[0].edit)},
                              {"Green", m_white[1].edit},
                              {"Blue", m_white[2].edit},
                              {"Predefined", m_whitePresets}});
    const Item curve = Table({{"Gain", Grow(m_gain)}, {"Gamma", m_gamma.edit}, {"Predefined", m_gammaPresets}});
    SetContents(
        Column({Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup({SameAsSourceBox()}))}),
                Row({Grow(Group("White Reference", {white, ButtonRow({fromSource})})),
                     Grow(Column({Group("Gain and Gamma", {curve}), Grow(Group("Color Lookup", {m_lookups}))}))})}));
}

void PkvEImgColorWhiteBalance::TakeTypedValues(Setting& setting, wxChoice* presets)
{
    const auto take = [&setting, presets] {
        if (std::exchange(setting.value, setting.edit->GetValue()) != setting.edit->GetValue())
            presets->SetSelection(kNoPreset);
    };
    setting.edit->OnCommit(take);

    // Even without any typing: the number that the user has seen in the edit then counts.
    setting.edit->Edit()->Bind(wxEVT_KILL_FOCUS, [this, take](wxFocusEvent& event) {
        event.Skip();
        if (!IsBeingDeleted() && IsShown())
            take();
    });
}

void PkvEImgColorWhiteBalance::OnGammaPreset()
{
    const PresetValue& preset = kGammaPresets[m_gammaPresets->GetSelection()].values[0];
    m_gamma.Set(preset.value, preset.getter);
}

void PkvEImgColorWhiteBalance::OnWhitePreset()
{
    for (int index = 0; const PresetValue& preset : kWhitePresets[m_whitePresets->GetSelection()].values)
        m_white[index++].Set(preset.value, preset.getter);
}

void PkvEImgColorWhiteBalance::OnFromSource()
{
    float means[kColorComponents] = {};
    const auto measure = [&] { ZarnImage::PixelAverage(Source<EROIC24>(), means[0], means[1], means[2]); };
    if (!Source() || !RunReported("Error while performing ZarnImage::PixelAverage !", measure))
        return;
    for (int index = 0; index < kColorComponents; ++index)
        m_white[index].Set(means[index]);
    m_whitePresets->SetSelection(wxNOT_FOUND);

    ScriptArguments arguments{SourceArgument()};
    for (const char* variable : {"f32Red", "f32Green", "f32Blue"})
    {
        ScriptGenerator::DeclareFloatVariable(variable);
        arguments.push_back(Arg::Output(variable));
    }
    ScriptGenerator::EmitMethodCallPerLanguage(
        {}, WithBasicName("ZarnImage::PixelAverage", "ZarnImage::PixelAverageC24"), arguments);
}

bool PkvEImgColorWhiteBalance::CheckImages()
{
    return m_lookups->CheckChosen() && CheckSourceImage(m_source->Document()) &&
           CheckDestinationImage(m_destination->Document());
}

// Those at the end that are the library's defaults are left out; the three levels go together.
ScriptArguments PkvEImgColorWhiteBalance::WhiteBalanceArguments() const
{
    const auto argument = [](const Setting& setting, const wxChoice* presets) {
        return presets->GetSelection() > kNoPreset ? Arg::Name(setting.getter) : ScriptArgument(setting.value);
    };
    const bool needsWhite = std::ranges::count(m_white, kFullLevel, &Setting::value) != kColorComponents;
    const bool needsGamma = needsWhite || m_gamma.value != 1;

    ScriptArguments arguments;
    if (needsGamma || m_gain->GetValue() != 1)
        arguments.push_back(m_gain->GetValue());
    if (needsGamma)
        arguments.push_back(argument(m_gamma, m_gammaPresets));
    if (needsWhite)
        for (const Setting& level : m_white)
            arguments.push_back(argument(level, m_whitePresets));
    return arguments;
}

void PkvEImgColorWhiteBalance::Execute()
{
    PkvEColorLookUpFrame& window = *m_lookups->Chosen();
    const auto fill = [&] {
        window.Lookup().WhiteBalance(m_gain->GetValue(), m_gamma.value, m_white[0].value, m_white[1].value,
                                     m_white[2].value);
    };
    const auto prepare = [&] {
        window.Prepare(LookupPreparation::WhiteBalance, fill, "WhiteBalance", WhiteBalanceArguments());
    };
    const auto transform = [&] { window.Lookup().Transform(Source<EROIC24>(), Destination<EROIC24>()); };
    if (!RunReported("Error while performing WhiteBalance !", prepare) || !SizeDestination() ||
        !RunAlwaysTimed("Transform", FailureCaption(), transform))
        return;
    window.RecordTransform(SourceArgument(), DestinationArgument());
    PublishResult(*m_destination->Document());
}

} // namespace Veltrane::TalvekStudio
