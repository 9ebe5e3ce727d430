#include "tools/matching/PatternFinderHandler.h"

#include "framework/ScriptGenerator.h"
#include "framework/Text.h"
#include "shell/LongStep.h"

#include <array>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr std::array kSearchExtents = {"XSearchExtent", "YSearchExtent", "ScaleSearchExtent", "AngleSearchExtent"};

/// Binds an enumeration of the finder to its getter and setter.
template <class Enumeration>
std::pair<std::function<int()>, std::function<void(int)>> EnumAccess(EPatternFinder& finder,
                                                                     Enumeration (EPatternFinder::*get)() const,
                                                                     void (EPatternFinder::*set)(Enumeration))
{
    return {[&finder, get] { return static_cast<int>((finder.*get)()); },
            [&finder, set](int value) { (finder.*set)(static_cast<Enumeration>(value)); }};
}

} // namespace

PatternFinderHandler::PatternFinderHandler(const std::string& name) : SearchHandler(name)
{
    BindProperties();
}

void PatternFinderHandler::BindProperties()
{
    EPatternFinder& finder = m_finder;
    const auto bindEnum = [this](const std::string& name, const std::vector<EnumValue>& values, auto access) {
        BindEnum(name, values, std::move(access.first), std::move(access.second));
    };

    bindEnum("PatternType",
             {{PatternType_ConsistentEdges, "Consistent Edges", "PatternType_ConsistentEdges"},
              {PatternType_ContrastingRegions, "Contrasting Regions", "PatternType_ContrastingRegions"},
              {PatternType_ThinStructure, "Thin Structure", "PatternType_ThinStructure"}},
             EnumAccess(finder, &EPatternFinder::GetPatternType, &EPatternFinder::SetPatternType));
    bindEnum(
        "ReductionMode",
        {{ReductionMode_Auto, "Auto", "ReductionMode_Auto"}, {ReductionMode_Manual, "Manual", "ReductionMode_Manual"}},
        EnumAccess(finder, &EPatternFinder::GetReductionMode, &EPatternFinder::SetReductionMode));
    Bind("ReductionStrength", finder, &EPatternFinder::GetReductionStrength, &EPatternFinder::SetReductionStrength);
    Bind("MinFeaturePoints", finder, &EPatternFinder::GetMinFeaturePoints, &EPatternFinder::SetMinFeaturePoints);
    Bind("MaxFeaturePoints", finder, &EPatternFinder::GetMaxFeaturePoints, &EPatternFinder::SetMaxFeaturePoints);
    Bind("LightBalance", finder, &EPatternFinder::GetLightBalance, &EPatternFinder::SetLightBalance);
    bindEnum("ThinStructureMode",
             {{ThinStructureMode_Auto, "Auto", "ThinStructureMode_Auto"},
              {ThinStructureMode_Dark, "Dark", "ThinStructureMode_Dark"},
              {ThinStructureMode_Bright, "Bright", "ThinStructureMode_Bright"}},
             EnumAccess(finder, &EPatternFinder::GetThinStructureMode, &EPatternFinder::SetThinStructureMode));
    Bind("TransitionThickness", finder, &EPatternFinder::GetTransitionThickness,
         &EPatternFinder::SetTransitionThickness);
    Bind("AutoTransitionThickness", finder, &EPatternFinder::GetAutoTransitionThickness,
         &EPatternFinder::SetAutoTransitionThickness);
    Bind("ForcedThreshold", finder, &EPatternFinder::GetForcedThreshold, &EPatternFinder::SetForcedThreshold);

    Bind("AngleBias", finder, &EPatternFinder::GetAngleBias, &EPatternFinder::SetAngleBias);
    Bind("AngleTolerance", finder, &EPatternFinder::GetAngleTolerance, &EPatternFinder::SetAngleTolerance);
    Bind("ScaleBias", finder, &EPatternFinder::GetScaleBias, &EPatternFinder::SetScaleBias);
    Bind("ScaleTolerance", finder, &EPatternFinder::GetScaleTolerance, &EPatternFinder::SetScaleTolerance);
    Bind("MaxInstances", finder, &EPatternFinder::GetMaxInstances, &EPatternFinder::SetMaxInstances);
    Bind("MinScore", finder, &EPatternFinder::GetMinScore, &EPatternFinder::SetMinScore);
    bindEnum(
        "ContrastMode",
        {{EFindContrastMode_Normal, "Normal", "EFindContrastMode_Normal"},
         {EFindContrastMode_Inverse, "Inverse", "EFindContrastMode_Inverse"},
         {EFindContrastMode_Any, "Any", "EFindContrastMode_Any"},
         {EFindContrastMode_PointByPointNormal, "Normal, point by point", "EFindContrastMode_PointByPointNormal"},
         {EFindContrastMode_PointByPointInverse, "Inverse, point by point", "EFindContrastMode_PointByPointInverse"},
         {EFindContrastMode_PointByPointAny, "Any, point by point", "EFindContrastMode_PointByPointAny"}},
        EnumAccess(finder, &EPatternFinder::GetContrastMode, &EPatternFinder::SetContrastMode));
    Bind("Interpolate", finder, &EPatternFinder::GetInterpolate, &EPatternFinder::SetInterpolate);
    Bind("FindExtension", finder, &EPatternFinder::GetFindExtension, &EPatternFinder::SetFindExtension);
    bindEnum("LocalSearchMode",
             {{LocalSearchMode_Basic, "Basic", "LocalSearchMode_Basic"},
              {LocalSearchMode_ExtendedTranslation, "Translation", "LocalSearchMode_ExtendedTranslation"},
              {LocalSearchMode_ExtendedAll, "All", "LocalSearchMode_ExtendedAll"},
              {LocalSearchMode_ExtendedMore, "More", "LocalSearchMode_ExtendedMore"},
              {LocalSearchMode_Custom, "Custom", "LocalSearchMode_Custom"}},
             EnumAccess(finder, &EPatternFinder::GetLocalSearchMode, &EPatternFinder::SetLocalSearchMode));
    Bind("XSearchExtent", finder, &EPatternFinder::GetXSearchExtent, &EPatternFinder::SetXSearchExtent);
    Bind("YSearchExtent", finder, &EPatternFinder::GetYSearchExtent, &EPatternFinder::SetYSearchExtent);
    Bind("ScaleSearchExtent", finder, &EPatternFinder::GetScaleSearchExtent, &EPatternFinder::SetScaleSearchExtent);
    Bind("AngleSearchExtent", finder, &EPatternFinder::GetAngleSearchExtent, &EPatternFinder::SetAngleSearchExtent);
}

// The script sets changed properties in the order of their names, which puts the local search mode between the
// angle extent and the others. A mode other than the custom one sets all four extents, so earlier changes of them no
// longer count; a changed extent makes the mode custom by itself.
void PatternFinderHandler::OnPropertyChanged(const std::string& path, bool changed)
{
    if (!changed)
        return;
    if (path == "LocalSearchMode")
    {
        for (const char* extent : kSearchExtents)
            MarkPropertyChanged(extent, false);
        if (m_finder.GetLocalSearchMode() == LocalSearchMode_Custom)
            MarkPropertyChanged(path, false);
    }
    else if (std::ranges::find(kSearchExtents, path) != kSearchExtents.end())
    {
        MarkPropertyChanged("LocalSearchMode", false);
        for (const char* extent : kSearchExtents)
            if (!IsPropertyChanged(extent))
                MarkPropertyChanged(extent); // the mode that set it is no longer recorded
    }
}

void PatternFinderHandler::Declare()
{
    ScriptGenerator::DeclareInstance("EPatternFinder", GetName());
    ScriptGenerator::DeclareInstanceVector("EFoundPattern", FoundPatternsName());
    ScriptGenerator::EmitSetProperty(GetName(), "Interpolate", true);
}

void PatternFinderHandler::Learn(const EBaseROI& pattern, const ScriptArgument& argument, const EImageBW8* dontCare)
{
    m_finder.Learn(&dynamic_cast<const EROIBW8&>(pattern), dontCare);
    SetImageType(ImageKind::Grey);
    SetModified(true);
    m_found.clear();
    ResultsChanged();

    EmitChangedProperties();
    if (!dontCare)
        return ScriptGenerator::EmitMethodCall(GetName(), "Learn", {argument});
    if (!ScriptGenerator::IsDeclared(kDontCareImage))
        ScriptGenerator::DeclareVariable(
            "EImageBW8", kDontCareImage,
            "black where the pattern does not count, as large as its image; you supply it");
    ScriptGenerator::EmitMethodCall(GetName(), "Learn", {argument, Arg::Address(kDontCareImage)}, {},
                                    "the don't-care areas were drawn in the studio");
}

void PatternFinderHandler::Search(const EBaseROI& image, const ScriptArgument& argument)
{
    const auto& searched = dynamic_cast<const EROIBW8&>(image);
    std::vector<EFoundPattern> found;
    RunLongStep("Finding the pattern...", [&] { found = m_finder.Find(&searched); });
    m_found = std::move(found);
    ResultsChanged();
    EmitChangedProperties();
    ScriptGenerator::EmitMethodCall(GetName(), "Find", {argument}, FoundPatternsName());
}

void PatternFinderHandler::Load(const std::string& path)
{
    m_finder.Load(path);
    SetImageType(ImageKind::Grey);
    SetModified(false);
    ClearChangedFlags(); // the file holds the settings, and the script loads it too
    m_found.clear();
    ResultsChanged();
    ScriptGenerator::EmitLoad(GetName(), path);
}

void PatternFinderHandler::Save(const std::string& path)
{
    m_finder.Save(path);
    SetModified(false);
    EmitChangedProperties();
    ScriptGenerator::EmitSave(GetName(), path);
}

std::string PatternFinderHandler::SearchReport() const
{
    return "EPatternFinder (" + GetName() + ") " + std::to_string(m_found.size()) + " Instance(s) Found";
}

StringList PatternFinderHandler::GetColumnNames()
{
    return {"Score", "Center X", "Center Y", "Angle", "Scale(%)"};
}

StringList PatternFinderHandler::GetRow(int row) const
{
    const EFoundPattern& found = m_found.at(static_cast<size_t>(row));
    return {ToString(found.Score, 3), ToString(found.Center.X), ToString(found.Center.Y), ToString(found.Angle),
            ToString(found.Scale * 100)};
}

} // namespace Veltrane::TalvekStudio
