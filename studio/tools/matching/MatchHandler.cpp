#include "tools/matching/MatchHandler.h"

#include "framework/ScriptGenerator.h"
#include "framework/Text.h"

#include <array>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr std::array kIsotropicScales = {"MinScale", "MaxScale"};
constexpr std::array kAxisScales = {"MinScaleX", "MaxScaleX", "MinScaleY", "MaxScaleY"};

template <class Pixel>
std::unique_ptr<EBaseROI> PaintBlack(const EROI<Pixel>& pattern, const EImageBW8& dontCare)
{
    auto painted = std::make_unique<EImage<Pixel>>(pattern);
    const int orgX = pattern.GetTotalOrgX(), orgY = pattern.GetTotalOrgY();
    for (int y = 0; y < pattern.GetHeight(); ++y)
        for (int x = 0; x < pattern.GetWidth(); ++x)
            if (dontCare.GetPixel(orgX + x, orgY + y).Value < 128)
                painted->SetPixel(Pixel{}, x, y);
    return painted;
}

} // namespace

std::unique_ptr<EBaseROI> PaintDontCareBlack(const EBaseROI& pattern, const EImageBW8& dontCare)
{
    if (const auto* grey = dynamic_cast<const EROIBW8*>(&pattern))
        return PaintBlack(*grey, dontCare);
    return PaintBlack(dynamic_cast<const EROIC24&>(pattern), dontCare);
}

MatchHandler::MatchHandler(const std::string& name) : SearchHandler(name)
{
    BindProperties();
}

void MatchHandler::BindProperties()
{
    EMatcher& matcher = m_matcher;
    Bind("MinReducedArea", matcher, &EMatcher::GetMinReducedArea, &EMatcher::SetMinReducedArea);
    BindEnum(
        "FilteringMode",
        {{FilteringMode_Uniform, "Uniform", "FilteringMode_Uniform"},
         {FilteringMode_LowPass, "Low Pass", "FilteringMode_LowPass"}},
        [&matcher] { return static_cast<int>(matcher.GetFilteringMode()); },
        [&matcher](int mode) { matcher.SetFilteringMode(static_cast<FilteringMode>(mode)); });
    Bind("DontCareThreshold", matcher, &EMatcher::GetDontCareThreshold, &EMatcher::SetDontCareThreshold);
    BindEnum(
        "CorrelationMode",
        {{CorrelationMode_Standard, "Standard", "CorrelationMode_Standard"},
         {CorrelationMode_OffsetNormalized, "Offset Normalized", "CorrelationMode_OffsetNormalized"},
         {CorrelationMode_GainNormalized, "Gain Normalized", "CorrelationMode_GainNormalized"},
         {CorrelationMode_Normalized, "Normalized", "CorrelationMode_Normalized"}},
        [&matcher] { return static_cast<int>(matcher.GetCorrelationMode()); },
        [&matcher](int mode) { matcher.SetCorrelationMode(static_cast<CorrelationMode>(mode)); });
    BindEnum(
        "ContrastMode",
        {{EMatchContrastMode_Normal, "Normal", "EMatchContrastMode_Normal"},
         {EMatchContrastMode_Inverse, "Inverse", "EMatchContrastMode_Inverse"},
         {EMatchContrastMode_Any, "Any", "EMatchContrastMode_Any"}},
        [&matcher] { return static_cast<int>(matcher.GetContrastMode()); },
        [&matcher](int mode) { matcher.SetContrastMode(static_cast<EMatchContrastMode>(mode)); });
    Bind("MaxPositions", matcher, &EMatcher::GetMaxPositions, &EMatcher::SetMaxPositions);
    Bind("MaxInitialPositions", matcher, &EMatcher::GetMaxInitialPositions, &EMatcher::SetMaxInitialPositions);
    Bind("MinScore", matcher, &EMatcher::GetMinScore, &EMatcher::SetMinScore);
    Bind("InitialMinScore", matcher, &EMatcher::GetInitialMinScore, &EMatcher::SetInitialMinScore);
    Bind("MinAngle", matcher, &EMatcher::GetMinAngle, &EMatcher::SetMinAngle);
    Bind("MaxAngle", matcher, &EMatcher::GetMaxAngle, &EMatcher::SetMaxAngle);
    Bind("MinScale", matcher, &EMatcher::GetMinScale, &EMatcher::SetMinScale);
    Bind("MaxScale", matcher, &EMatcher::GetMaxScale, &EMatcher::SetMaxScale);
    Bind("MinScaleX", matcher, &EMatcher::GetMinScaleX, &EMatcher::SetMinScaleX);
    Bind("MaxScaleX", matcher, &EMatcher::GetMaxScaleX, &EMatcher::SetMaxScaleX);
    Bind("MinScaleY", matcher, &EMatcher::GetMinScaleY, &EMatcher::SetMinScaleY);
    Bind("MaxScaleY", matcher, &EMatcher::GetMaxScaleY, &EMatcher::SetMaxScaleY);
    Bind("Interpolate", matcher, &EMatcher::GetInterpolate, &EMatcher::SetInterpolate);
    Bind("FinalReduction", matcher, &EMatcher::GetFinalReduction, &EMatcher::SetFinalReduction);
    const auto dimensions = [&matcher] {
        std::pair<float, float> size;
        matcher.GetPixelDimensions(size.first, size.second);
        return size;
    };
    Bind<float>(
        "PixelDimensions::Width", [dimensions] { return dimensions().first; },
        [&matcher, dimensions](float width) { matcher.SetPixelDimensions(width, dimensions().second); });
    Bind<float>(
        "PixelDimensions::Height", [dimensions] { return dimensions().second; },
        [&matcher, dimensions](float height) { matcher.SetPixelDimensions(dimensions().first, height); });
}

void MatchHandler::Declare()
{
    ScriptGenerator::DeclareInstance("EMatcher", GetName());
}

// The script sets changed properties in the order of their names, so the bounds of the other kind of range, which
// would undo the kind, are kept unmarked.
void MatchHandler::OnPropertyChanged(const std::string& path, bool changed)
{
    if (!changed)
        return;
    const bool isotropic = std::ranges::find(kIsotropicScales, path) != kIsotropicScales.end();
    const bool axis = std::ranges::find(kAxisScales, path) != kAxisScales.end();
    if (isotropic)
        for (const char* other : kAxisScales)
            MarkPropertyChanged(other, false);
    if (axis)
        for (const char* other : kIsotropicScales)
            MarkPropertyChanged(other, false);
}

void MatchHandler::SetIsotropic(bool isotropic)
{
    if (isotropic == IsIsotropic())
        return;
    if (isotropic)
    {
        m_matcher.SetMinScale(m_matcher.GetMinScaleX());
        m_matcher.SetMaxScale(m_matcher.GetMaxScaleX());
        for (const char* bound : kIsotropicScales)
            MarkPropertyChanged(bound);
    }
    else
    {
        // Setting one axis already makes the range anisotropic; the others keep their values.
        m_matcher.SetMinScaleX(m_matcher.GetMinScaleX());
        for (const char* bound : kAxisScales)
            MarkPropertyChanged(bound);
    }
}

void MatchHandler::Learn(const EBaseROI& pattern, const ScriptArgument& argument, const EImageBW8* dontCare)
{
    std::unique_ptr<EBaseROI> painted;
    if (dontCare)
    {
        painted = PaintDontCareBlack(pattern, *dontCare);
        if (m_matcher.GetDontCareThreshold() == 0)
        {
            m_matcher.SetDontCareThreshold(1);
            MarkPropertyChanged("DontCareThreshold");
        }
    }
    const EBaseROI& learnt = painted ? *painted : pattern;
    const bool grey = learnt.GetType() == EImageType_BW8;
    if (grey)
        m_matcher.LearnPattern(&dynamic_cast<const EROIBW8&>(learnt));
    else
        m_matcher.LearnPattern(&dynamic_cast<const EROIC24&>(learnt));
    SetImageType(grey ? ImageKind::Grey : ImageKind::Colour);
    SetModified(true);
    ResultsChanged();

    EmitChangedProperties();
    if (!painted)
        return ScriptGenerator::EmitMethodCall(GetName(), "LearnPattern", {argument});
    const std::string prepared = PreparedPatternName(GetName());
    if (!ScriptGenerator::IsDeclared(prepared))
        ScriptGenerator::DeclareVariable(grey ? "EImageBW8" : "EImageC24", prepared,
                                         "the pattern with its don't-care areas in black, which you supply");
    ScriptGenerator::EmitMethodCall(GetName(), "LearnPattern", {Arg::Address(prepared)}, {},
                                    "the don't-care areas were drawn in the studio");
}

void MatchHandler::Search(const EBaseROI& image, const ScriptArgument& argument)
{
    if (image.GetType() == EImageType_BW8)
        m_matcher.Match(&dynamic_cast<const EROIBW8&>(image));
    else
        m_matcher.Match(&dynamic_cast<const EROIC24&>(image));
    ResultsChanged();
    EmitChangedProperties();
    ScriptGenerator::EmitMethodCall(GetName(), "Match", {argument});
}

void MatchHandler::Load(const std::string& path)
{
    m_matcher.Load(path);
    SetImageType(m_matcher.GetPatternPixelType() == EImageType_C24 ? ImageKind::Colour : ImageKind::Grey);
    SetModified(false);
    ClearChangedFlags(); // the file holds the settings, and the script loads it too
    ResultsChanged();
    ScriptGenerator::EmitLoad(GetName(), path);
}

StringList MatchHandler::GetColumnNames()
{
    return {"Score", "Center X", "Center Y", "Angle", "Scale", "Scale X", "Scale Y"};
}

StringList MatchHandler::GetRow(int row) const
{
    const EMatchPosition position = m_matcher.GetPosition(static_cast<uint32_t>(row));
    return {ToString(position.Score, 3), ToString(position.CenterX),  ToString(position.CenterY),
            ToString(position.Angle),    ToString(position.Scale, 3), ToString(position.ScaleX, 3),
            ToString(position.ScaleY, 3)};
}

} // namespace Veltrane::TalvekStudio
