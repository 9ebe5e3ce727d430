#include "tools/matching/PkvEMatchFrame.h"

#include "controls/Controls.h"

#include <wx/choice.h>

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr SearchToolDescription kMatching = {
    .className = "EMatcher",
    .learnOperation = "EMatcher::LearnPattern",
    .searchOperation = "EMatcher::Match",
    .fileFilter = "ZarnMatch Template Files (*.MCH)|*.MCH|All Files (*.*)|*.*|",
    .fileExtension = "MCH",
    .savesModels = false,
    .imageType = ImageType::Any,
};

std::vector<SettingRow> LearningSettings()
{
    return {{"MinReducedArea", "Min. Reduced Area", SettingKind::UInt, CountFormat(0, 1e9)},
            {"FilteringMode", "Filtering Mode", SettingKind::Enum, {}, {"Uniform", "Low Pass"}},
            {"DontCareThreshold", "Don't Care Threshold", SettingKind::UInt, CountFormat(0, 255)}};
}

std::vector<SettingRow> SearchSettings()
{
    const NumberFormat scales = {.minimum = 0.01, .maximum = 100, .value = 1, .decimals = 2, .spin = true, .step = 1};
    const NumberFormat angles = {.minimum = -1e6, .maximum = 1e6};
    const NumberFormat sizes = {.minimum = 0.0001, .maximum = 1e6};
    return {{"CorrelationMode",
             "Correlation Mode",
             SettingKind::Enum,
             {},
             {"Standard", "Offset Normalized", "Gain Normalized", "Normalized"}},
            {"ContrastMode", "Contrast Mode", SettingKind::Enum, {}, {"Normal", "Inverse", "Any"}},
            {"MaxPositions", "Max. Positions", SettingKind::UInt, CountFormat(0, 100000)},
            {"MaxInitialPositions", "Max. Initial Positions", SettingKind::UInt, CountFormat(0, 100000)},
            {"MinScore", "Min. Score", SettingKind::Float, FractionFormat(-1, 1)},
            {"InitialMinScore", "Initial Min. Score", SettingKind::Float, FractionFormat(-1, 1)},
            {"FinalReduction", "Final Reduction", SettingKind::UInt, CountFormat(0, 7)},
            {"MinAngle", "Min. Angle", SettingKind::Angle, angles, {}, "Angles"},
            {"MaxAngle", "Max. Angle", SettingKind::Angle, angles, {}, {}, true},
            {"MinScale", "Min. Scale", SettingKind::Float, scales, {}, "Scales"},
            {"MaxScale", "Max. Scale", SettingKind::Float, scales, {}, {}, true},
            {"MinScaleX", "Min. Scale X", SettingKind::Float, scales, {}, "Scales in X"},
            {"MaxScaleX", "Max. Scale X", SettingKind::Float, scales, {}, {}, true},
            {"MinScaleY", "Min. Scale Y", SettingKind::Float, scales, {}, "Scales in Y"},
            {"MaxScaleY", "Max. Scale Y", SettingKind::Float, scales, {}, {}, true},
            {"PixelDimensions::Width", "Pixel Width", SettingKind::Float, sizes, {}, "Pixel Size"},
            {"PixelDimensions::Height", "Pixel Height", SettingKind::Float, sizes, {}, {}, true},
            {"Interpolate", "Interpolate", SettingKind::Bool}};
}

bool IsAxisScale(const std::string& name)
{
    return name == "MinScaleX" || name == "MaxScaleX" || name == "MinScaleY" || name == "MaxScaleY";
}

} // namespace

PkvEMatchFrame::PkvEMatchFrame(const WindowSite& site)
    : SearchToolFrame(site, std::make_unique<MatchHandler>(site.variableName), kMatching),
      m_scaleRange(Ui::Choice(SearchPage(), {"Isotropic", "Anisotropic"}, 0, [this] {
          Handler().SetIsotropic(m_scaleRange->GetSelection() == 0);
          UpdateStates();
      }))
{
    m_scaleRange->SetToolTip("Scale Range");
    Build(LearningSettings(), SearchSettings(), {}, {Ui::Row({"Scale Range", m_scaleRange})});
}

bool PkvEMatchFrame::IsSettingEnabled(const std::string& name) const
{
    const bool isotropic = Handler().IsIsotropic();
    if (name == "MinScale" || name == "MaxScale")
        return isotropic;
    return !IsAxisScale(name) || !isotropic;
}

} // namespace Veltrane::TalvekStudio
