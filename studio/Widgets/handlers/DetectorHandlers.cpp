#include "Widgets/handlers/DetectorHandlers.h"

#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/HandlerSupport.h"
#include "core/drawing/EGDIDrawAdapter.h"
#include "documents/lists/IDCAdapter.h"
#include "framework/TimeLogger.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using Ambrix::EROIBW8;

/// The pen of the tools' result overlays.
constexpr int kResultPen = 1;

/// The descriptor's starting value of a float variable.
float DefaultNumber(const ToolDesc& tool, const char* name)
{
    return GetVariableDesc(tool, name).FloatRange->Default;
}

/// Whether a key is the operation "Apply" of a tool of one page.
bool IsApply(const PropertyKey& operation)
{
    return operation == PropertyKey("Apply");
}

} // namespace

ECannyEdgeDetectorHandler::ECannyEdgeDetectorHandler(const std::string& name)
    : ObjectToolHandler(name, ToolPaths::kCanny)
{
    for (const char* key : {"SourceImage", "DestinationImage", "Smoothing"})
        AddNotifyingProperty(key);
    ScriptGenerator::DeclareInstance("ECannyEdgeDetector", name, true);
}

PropertyValue ECannyEdgeDetectorHandler::GetProperty(const PropertyKey& key)
{
    if (HasProperty(key))
        return ObjectToolHandler::GetProperty(key);
    const std::string& name = key.Name;
    if (name == "ThresholdingMode")
        return m_detector.GetThresholdingMode() == Ambrix::ECannyThresholdingMode_Relative ? 0 : 1;
    if (name == "HighThreshold" || name == "HighThreshold_Abs")
        return m_detector.GetHighThreshold();
    if (name == "LowThreshold" || name == "LowThreshold_Abs")
        return m_detector.GetLowThreshold();
    if (name == "SmoothingScale")
        return m_detector.GetSmoothingScale();
    return ObjectToolHandler::GetProperty(key); // refuses what the tool does not have
}

void ECannyEdgeDetectorHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    if (key.Name == "Smoothing" && !value.flag)
        SetProperty("SmoothingScale", 0.f); // without smoothing the scale means nothing, and the script says so
    if (HasProperty(key))
        return ObjectToolHandler::SetProperty(key, value);
    SetChecked(key, [&] { SetDetectorProperty(key, value); });
}

void ECannyEdgeDetectorHandler::SetDetectorProperty(const PropertyKey& key, const PropertyValue& value)
{
    // The two views of a threshold are one value, which the script sets under its one name.
    PropertyKey scriptKey = key;
    if (key.Name == "HighThreshold_Abs" || key.Name == "LowThreshold_Abs")
        scriptKey = key.CutName("_Abs");

    const std::string& name = scriptKey.Name;
    if (key.Name == "ThresholdingMode")
    {
        const auto mode = value.integer == Ambrix::ECannyThresholdingMode_Relative
                              ? Ambrix::ECannyThresholdingMode_Relative
                              : Ambrix::ECannyThresholdingMode_Absolute;
        m_detector.SetThresholdingMode(mode);
        ResetThresholds(mode);
    }
    else if (name == "HighThreshold")
        m_detector.SetHighThreshold(value.number);
    else if (name == "LowThreshold")
        m_detector.SetLowThreshold(value.number);
    else if (name == "SmoothingScale")
        m_detector.SetSmoothingScale(value.number);
    else
        throw VeraZizoviException("The property does not exist!");
    EmitToolSetProperty(*this, GetName(), scriptKey);
}

// A new mode starts from its own default thresholds; those of the other mode mean nothing in it.
void ECannyEdgeDetectorHandler::ResetThresholds(Ambrix::ECannyThresholdingMode mode)
{
    const auto keys = mode == Ambrix::ECannyThresholdingMode_Relative
                          ? std::pair{"HighThreshold", "LowThreshold"}
                          : std::pair{"HighThreshold_Abs", "LowThreshold_Abs"};
    SetProperty(keys.first, DefaultNumber(GetDescriptor(), keys.first));
    SetProperty(keys.second, DefaultNumber(GetDescriptor(), keys.second));
    Notify(EventCode::StateChanged);
}

bool ECannyEdgeDetectorHandler::IsPropertyEnabled(const PropertyKey& key)
{
    if (key.Name == "SourceImage")
        return true;
    if (key.Name == "SmoothingScale")
        return GetProperty("Smoothing").flag;
    return !GetProperty("SourceImage").text.empty();
}

void ECannyEdgeDetectorHandler::ExecuteOperation(const PropertyKey& operation)
{
    if (IsApply(operation))
        Run(true);
}

void ECannyEdgeDetectorHandler::Run(bool record)
{
    auto* source = As<EROIBW8>(GetImageProperty("SourceImage"));
    if (!GetImageProperty("SourceImage"))
        throw VeraZizoviException("No source image selected!");
    const bool inPlace = GetProperty("DestinationImage").text == kSameAsSource;
    Ambrix::EBaseROI* destination = inPlace ? GetImageProperty("SourceImage") : GetImageProperty("DestinationImage");
    if (!destination)
        throw VeraZizoviException("No destination image selected!");
    RequireSourceType(*this, {ImageType::BW8});

    bool resized = false;
    try
    {
        resized = RunDetector(*As<EROIBW8>(destination), *source);
        if (record)
        {
            if (!inPlace)
                EmitDestinationSetSize("DestinationImage", "SourceImage");
            EmitToolCall(*this, GetName(), "Apply",
                         {{"SourceImage", PassingMode::ByReference}, {"DestinationImage", PassingMode::ByReference}});
        }
    }
    catch (const Ambrix::EException& failure)
    {
        m_resultsValid = false;
        throw VeraZizoviException(failure.What());
    }
    m_resultsValid = true;
    Notify(resized ? EventCode::ImageReplaced : EventCode::ImageChanged);
}

bool ECannyEdgeDetectorHandler::RunDetector(EROIBW8& destination, const EROIBW8& source)
{
    const bool resized = destination.GetWidth() != source.GetWidth() || destination.GetHeight() != source.GetHeight();
    if (resized)
        destination.SetSize(source.GetWidth(), source.GetHeight());
    const TimeLogger timer("ECannyEdgeDetector::Apply");
    m_detector.Apply(source, destination);
    return resized;
}

EHarrisCornerDetectorHandler::EHarrisCornerDetectorHandler(const std::string& name)
    : ObjectToolHandler(name, ToolPaths::kHarris)
{
    AddNotifyingProperty("SourceImage"); // a new source empties the table
    for (const char* column : {"X", "Y"})
        m_columns[column] = {{true, false}, 0, ValueKind::Float};
    for (const char* column : {"Cornerness", "GradientMagnitude", "GradientOrientation", "GradientX", "GradientY"})
        m_columns[column] = {{false, true}, 0, ValueKind::Float};
    m_drawingOptions.CheckOptions["HarrisInterestPoints"] = {true, true};
    m_drawingOptions.CheckOrder = {"HarrisInterestPoints"};
    ScriptGenerator::DeclareInstance("EHarrisCornerDetector", name, true);
    ScriptGenerator::DeclareInstance("EHarrisInterestPoints", PointsName(), true);
}

PropertyValue EHarrisCornerDetectorHandler::GetProperty(const PropertyKey& key)
{
    if (HasProperty(key))
        return ObjectToolHandler::GetProperty(key);
    const std::string& name = key.Name;
    if (name == "ThresholdingMode")
        return m_detector.GetThresholdingMode() == Ambrix::EHarrisThresholdingMode_Relative ? 0 : 1;
    if (name == "Threshold" || name == "Threshold_Abs")
        return m_detector.GetThreshold();
    if (name == "IntegrationScale")
        return m_detector.GetIntegrationScale();
    if (name == "DerivationScale")
        return m_detector.GetDerivationScale();
    if (name == "GradientNormalizationEnabled")
        return m_detector.GetGradientNormalizationEnabled();
    if (name == "SubpixelPrecision")
        return m_detector.GetSubpixelPrecision();
    return ObjectToolHandler::GetProperty(key);
}

void EHarrisCornerDetectorHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    if (HasProperty(key))
        return ObjectToolHandler::SetProperty(key, value);
    SetChecked(key, [&] { SetDetectorProperty(key, value); });
}

void EHarrisCornerDetectorHandler::SetDetectorProperty(const PropertyKey& key, const PropertyValue& value)
{
    const PropertyKey scriptKey = key.Name == "Threshold_Abs" ? key.CutName("_Abs") : key;
    const std::string& name = scriptKey.Name;
    if (name == "ThresholdingMode")
    {
        const bool relative = value.integer == Ambrix::EHarrisThresholdingMode_Relative;
        m_detector.SetThresholdingMode(relative ? Ambrix::EHarrisThresholdingMode_Relative
                                                : Ambrix::EHarrisThresholdingMode_Absolute);
        const char* threshold = relative ? "Threshold" : "Threshold_Abs";
        SetProperty(threshold, DefaultNumber(GetDescriptor(), threshold));
    }
    else if (name == "Threshold")
        m_detector.SetThreshold(value.number);
    else if (name == "IntegrationScale")
        m_detector.SetIntegrationScale(value.number);
    else if (name == "DerivationScale")
        m_detector.SetDerivationScale(value.number);
    else if (name == "GradientNormalizationEnabled")
        m_detector.SetGradientNormalizationEnabled(value.flag);
    else if (name == "SubpixelPrecision")
        m_detector.SetSubpixelPrecision(value.flag);
    else
        throw VeraZizoviException("The property does not exist!");
    EmitToolSetProperty(*this, GetName(), scriptKey);
    // The integration scale also moves the derivation scale, and the mode the threshold: the panel reads them again.
    if (name == "ThresholdingMode" || name == "IntegrationScale")
        Notify(EventCode::StateChanged);
}

bool EHarrisCornerDetectorHandler::IsPropertyEnabled(const PropertyKey& key)
{
    return key.Name == "SourceImage" || !GetProperty("SourceImage").text.empty();
}

void EHarrisCornerDetectorHandler::ExecuteOperation(const PropertyKey& operation)
{
    if (IsApply(operation))
        Run(true);
}

void EHarrisCornerDetectorHandler::Run(bool record)
{
    auto* source = As<EROIBW8>(GetImageProperty("SourceImage"));
    if (!GetImageProperty("SourceImage"))
        throw VeraZizoviException("No source image selected!");
    RequireSourceType(*this, {ImageType::BW8});
    try
    {
        RunDetector(m_points, *source);
        m_resultsValid = true;
        if (record)
            ScriptGenerator::EmitMethodCall(
                GetName(), "Apply", {Arg::Reference(GetProperty("SourceImage").text), Arg::Reference(PointsName())});
    }
    catch (const Ambrix::EException& failure)
    {
        m_resultsValid = false;
        throw VeraZizoviException(failure.What());
    }
    Notify(EventCode::StateChanged);
}

void EHarrisCornerDetectorHandler::RunDetector(Ambrix::EHarrisInterestPoints& points, const EROIBW8& source)
{
    const TimeLogger timer("EHarrisCornerDetector::Apply");
    m_detector.Apply(source, points);
}

std::string EHarrisCornerDetectorHandler::GetTitle()
{
    return m_resultsValid ? ToString(m_points.GetPointCount()) + " points - " + GetName() : GetName();
}

StringList EHarrisCornerDetectorHandler::GetColumnNames()
{
    StringList names = {"Index", "X", "Y"};
    for (const auto& [name, option] : m_columns)
        if (option.Available && option.Checked)
            names.push_back(name);
    return names;
}

int EHarrisCornerDetectorHandler::GetRowCount()
{
    return m_resultsValid ? m_points.GetPointCount() : 0;
}

ValueRows EHarrisCornerDetectorHandler::GetRows(int first, int last)
{
    ValueRows rows;
    CallLibrary([&] { FillRows(rows, first, last); });
    return rows;
}

void EHarrisCornerDetectorHandler::FillRows(ValueRows& rows, int first, int last)
{
    if (!m_resultsValid)
        return;
    const StringList columns = GetColumnNames();
    for (int index = first; index <= last; ++index)
    {
        StringList& row = rows.emplace_back();
        row.push_back(ToString(index));
        for (auto column = columns.begin() + 1; column != columns.end(); ++column)
        {
            const std::string& name = *column;
            float value = 0;
            if (name == "X")
                value = m_points.GetX(index);
            else if (name == "Y")
                value = m_points.GetY(index);
            else if (name == "Cornerness")
                value = m_points.GetCornerness(index);
            else if (name == "GradientMagnitude")
                value = m_points.GetGradientMagnitude(index);
            else if (name == "GradientOrientation")
                value = m_points.GetGradientOrientation(index);
            else if (name == "GradientX")
                value = m_points.GetGradientX(index);
            else if (name == "GradientY")
                value = m_points.GetGradientY(index);
            row.push_back(ToString(value, 2));
        }
    }
}

void EHarrisCornerDetectorHandler::SortBy(const std::string&)
{
    if (GetRowCount() > 0)
        Notify(EventCode::StateChanged);
}

void EHarrisCornerDetectorHandler::SetVisibleColumns(const StringList& names)
{
    for (auto& [name, option] : m_columns)
        if (option.Available)
            option.Checked = std::find(names.begin(), names.end(), name) != names.end();
    Notify(EventCode::StateChanged);
}

void EHarrisCornerDetectorHandler::SetCheckedDrawingOptions(const StringList& names)
{
    m_drawingOptions.SetCheckedOptions(names);
    Notify(EventCode::StateChanged);
}

void EHarrisCornerDetectorHandler::Draw(IDCAdapter* dc, float zoom)
{
    if (!m_resultsValid || !dc)
        return;
    try
    {
        if (m_selection.empty())
            DrawAllPoints(*dc, zoom);
        else
            DrawSelectedPoints(*dc, zoom);
    }
    catch (const Ambrix::EException&)
    {
        // A drawing never interrupts the paint that asked for it.
    }
}

void EHarrisCornerDetectorHandler::DrawAllPoints(IDCAdapter& dc, float zoom)
{
    if (!m_drawingOptions.IsOptionChecked("HarrisInterestPoints"))
        return;
    dc.SelectColourPen(kResultPen);
    m_points.Draw(dc.GetDrawAdapter(), zoom, zoom);
    dc.RestorePen();
}

void EHarrisCornerDetectorHandler::DrawSelectedPoints(IDCAdapter& dc, float zoom)
{
    if (!m_drawingOptions.IsOptionChecked("HarrisInterestPoints"))
        return;
    for (int index = 0; index < m_points.GetPointCount(); ++index)
        if (std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end())
        {
            dc.SelectColourPen(kResultPen);
            m_points.Draw(dc.GetDrawAdapter(), index, zoom, zoom, 0, 0);
            dc.RestorePen();
        }
}

} // namespace Veltrane::AbxVeraZizovi
