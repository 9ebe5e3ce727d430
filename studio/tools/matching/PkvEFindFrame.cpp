#include "tools/matching/PkvEFindFrame.h"

#include "controls/Controls.h"

#include <wx/checkbox.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr SearchToolDescription kFinding = {
    .className = "EPatternFinder",
    .learnOperation = "EPatternFinder::Learn",
    .searchOperation = "EPatternFinder::Find",
    .fileFilter = "ZarnFind Template Files (*.FND)|*.FND|All Files (*.*)|*.*|",
    .fileExtension = "FND",
    .savesModels = true,
    .imageType = ImageType::Gray,
};

std::vector<SettingRow> LearningSettings()
{
    return {{"PatternType",
             "Pattern Type",
             SettingKind::Enum,
             {},
             {"Consistent Edges", "Contrasting Regions", "Thin Structure"}},
            {"ReductionMode", "Reduction Mode", SettingKind::Enum, {}, {"Auto", "Manual"}},
            {"ReductionStrength", "Reduction Strength", SettingKind::Float, FractionFormat(0, 1)},
            {"MinFeaturePoints", "Min. Feature Points", SettingKind::UInt, CountFormat(1, 100000)},
            {"MaxFeaturePoints", "Max. Feature Points", SettingKind::UInt, CountFormat(1, 100000)},
            {"LightBalance", "Light Balance", SettingKind::Float, FractionFormat(-1, 1)},
            {"ThinStructureMode", "Thin Structure Mode", SettingKind::Enum, {}, {"Auto", "Dark", "Bright"}},
            {"AutoTransitionThickness", "Automatic Transition Thickness", SettingKind::Bool},
            {"TransitionThickness", "Transition Thickness", SettingKind::UInt, CountFormat(1, 1000)},
            {"ForcedThreshold", "Forced Threshold", SettingKind::UInt, CountFormat(0, 255)}};
}

std::vector<SettingRow> SearchSettings()
{
    const NumberFormat extent = CountFormat(1, 99, 2);
    return {{"AngleBias", "Angle Bias", SettingKind::Angle, {.minimum = -1e6, .maximum = 1e6}},
            {"AngleTolerance", "Angle Tolerance", SettingKind::Angle, {.minimum = 0, .maximum = 1e6}},
            {"ScaleBias", "Scale Bias", SettingKind::Float, {.minimum = 0.01, .maximum = 100}},
            {"ScaleTolerance", "Scale Tolerance", SettingKind::Float, {.minimum = 0, .maximum = 100}},
            {"MaxInstances", "Max. Instances", SettingKind::UInt, CountFormat(1, 100000)},
            {"MinScore", "Min. Score", SettingKind::Float, FractionFormat(-1, 1)},
            {"ContrastMode",
             "Contrast Mode",
             SettingKind::Enum,
             {},
             {"Normal", "Inverse", "Any", "Normal, point by point", "Inverse, point by point", "Any, point by point"}},
            {"Interpolate", "Interpolate", SettingKind::Bool},
            {"FindExtension", "Find Extension", SettingKind::Int, CountFormat(0, 10000)},
            {"LocalSearchMode",
             "Local Search Mode",
             SettingKind::Enum,
             {},
             {"Basic", "Translation", "All", "More", "Custom"}},
            {"XSearchExtent", "X Search Extent", SettingKind::Int, extent},
            {"YSearchExtent", "Y Search Extent", SettingKind::Int, extent},
            {"ScaleSearchExtent", "Scale Search Extent", SettingKind::Int, extent},
            {"AngleSearchExtent", "Angle Search Extent", SettingKind::Int, extent}};
}

} // namespace

PkvEFindFrame::PkvEFindFrame(const WindowSite& site)
    : SearchToolFrame(site, std::make_unique<PatternFinderHandler>(site.variableName), kFinding),
      m_showModel(Ui::CheckBox(LearnPage(), "Show Model", false, [this] { UpdateOverlays(); })),
      m_box(Ui::CheckBox(SearchPage(), "Box", true, [this] { RefreshDocuments(); })),
      m_center(Ui::CheckBox(SearchPage(), "Center", true, [this] { RefreshDocuments(); })),
      m_featurePoints(Ui::CheckBox(SearchPage(), "Feature Points", false, [this] { RefreshDocuments(); }))
{
    Build(LearningSettings(), SearchSettings(), {Ui::Row({m_showModel})},
          {Ui::Row({"Draw", m_box, m_center, m_featurePoints})});
}

bool PkvEFindFrame::DrawsBox() const
{
    return m_box->IsChecked();
}

bool PkvEFindFrame::DrawsCenter() const
{
    return m_center->IsChecked();
}

bool PkvEFindFrame::DrawsFeaturePoints() const
{
    return m_featurePoints->IsChecked();
}

bool PkvEFindFrame::ShowsModel() const
{
    return m_showModel->IsChecked() && Finder().LearningDone();
}

void PkvEFindFrame::ShowLearnOverlay(PkvImgDoc& document, bool on)
{
    document.SetFindDontCareMode(on);
    document.SetFindModelMode(on && m_showModel->IsChecked());
}

bool PkvEFindFrame::IsSettingEnabled(const std::string& name) const
{
    if (name == "ReductionStrength")
        return Finder().GetReductionMode() == ReductionMode_Manual;
    if (name == "TransitionThickness")
        return !Finder().GetAutoTransitionThickness();
    return true;
}

} // namespace Veltrane::TalvekStudio
