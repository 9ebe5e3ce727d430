#include "Widgets/handlers/StatisticsHandlers.h"

#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/HandlerSupport.h"
#include "documents/lists/VectorListManager.h"
#include "framework/TimeLogger.h"
#include "imaging/statistics/Histogram.h"
#include "imaging/statistics/PixelStatistics.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using Ambrix::EBaseROI;
using Ambrix::EBW8;
using Ambrix::EROIBW8;
using Ambrix::EROIC24;
namespace ZarnImage = Ambrix::ZarnImage;

constexpr auto kByReference = PassingMode::ByReference;

PropertyValue PointValue(float x, float y)
{
    PropertyValue value;
    value.point = {x, y};
    return value;
}

PropertyValue Triple(float first, float second, float third)
{
    PropertyValue value;
    value.triple = {first, second, third};
    return value;
}

/// The three float variables of a triple: base + "0", "1", "2", or + "01", "12", "20" for pairs of channels.
void DeclareTriple(const std::string& base, bool pairs, const std::string& comment)
{
    static constexpr const char* kChannels[] = {"0", "1", "2"};
    static constexpr const char* kPairs[] = {"01", "12", "20"};
    for (const char* suffix : pairs ? kPairs : kChannels)
        ScriptGenerator::DeclareFloatVariable(base + suffix, comment);
}

} // namespace

void StatisticsHandler::Run(bool record)
{
    const SourceImage source = GetSourceImage();
    if (!source.roi)
        return;
    RequireSourceType(*this, {GetComputedType()});
    CallLibrary([&] { ComputeStatistics(source.roi, source.mask, record); });
    Notify(EventCode::StateChanged);
}

MethodNames StatisticsHandler::Methods(const std::string& method, const std::string& basic,
                                       const std::string& basicMasked)
{
    return {{ScriptLanguage::Cpp, method},
            {ScriptLanguage::CSharp, method},
            {ScriptLanguage::VisualBasic, IsMaskSet("SourceImage") ? basicMasked : basic}};
}

GrayScaleStatsHandler::GrayScaleStatsHandler(const std::string& name)
    : StatisticsHandler(name, ToolPaths::kGreyStatistics)
{
}

bool GrayScaleStatsHandler::IsPropertyEnabled(const PropertyKey& key)
{
    if (!StatisticsHandler::IsPropertyEnabled(key))
        return false;
    if (key.Name == "GravityCenterThreshold" || key.Name == "GravityCenter")
        return IsOn("GravityCenterSwitch");
    if (key.Name != "PixelCount" && Contains(key.Name, "PixelCount"))
        return IsOn("PixelCount");
    return true;
}

/// The lowest or the highest pixel: the library's call, the property and variable that take it, their comment.
struct ExtremePixel
{
    void (*compute)(const EROIBW8*, const EROIBW8*, EBW8&);
    const char* property; ///< also the operation's name after "ZarnImage::"
    const char* variable;
    const char* comment;
};

namespace
{

constexpr ExtremePixel kPixelMin{ZarnImage::PixelMin, "PixelMin", "pixelMin", "Minimum pixel of image"};
constexpr ExtremePixel kPixelMax{ZarnImage::PixelMax, "PixelMax", "pixelMax", "Maximum pixel of image"};

} // namespace

void GrayScaleStatsHandler::ComputeStatistics(EBaseROI* source, EBaseROI* mask, bool record)
{
    const bool minimum = IsOn("PixelMin.Switch"), maximum = IsOn("PixelMax.Switch"), average = IsOn("Average.Switch");
    if (minimum && maximum && average)
        ComputePixelStat(source, mask, record); // one pass for the three
    else
    {
        if (minimum)
            ComputePixelMin(source, mask, record);
        if (maximum)
            ComputePixelMax(source, mask, record);
        if (average)
            ComputeAverage(source, mask, record);
    }
    if (IsOn("Variance.Switch"))
        ComputeVariance(source, mask, record);
    if (IsOn("StdDev.Switch"))
        ComputeStdDev(source, mask, record);
    if (IsOn("PixelCount"))
        ComputePixelCount(source, mask, record);
    if (IsOn("GravityCenterSwitch"))
        ComputeGravityCenter(source, mask, record);
}

void GrayScaleStatsHandler::Record(const MethodNames& methods, ArgumentKeys keys)
{
    ArgumentKeys arguments;
    AddSourceArguments({}, arguments);
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    EmitToolCallPerLanguage(*this, {}, methods, arguments);
}

void GrayScaleStatsHandler::ComputePixelMin(EBaseROI* source, EBaseROI* mask, bool record)
{
    ComputeExtremePixel(source, mask, record, kPixelMin);
}

void GrayScaleStatsHandler::ComputePixelMax(EBaseROI* source, EBaseROI* mask, bool record)
{
    ComputeExtremePixel(source, mask, record, kPixelMax);
}

void GrayScaleStatsHandler::ComputeExtremePixel(EBaseROI* source, EBaseROI* mask, bool record,
                                                const ExtremePixel& extreme)
{
    const std::string operation = std::string("ZarnImage::") + extreme.property;
    EBW8 pixel;
    {
        const TimeLogger timer(operation);
        extreme.compute(As<EROIBW8>(source), As<EROIBW8>(mask), pixel);
    }
    SetProperty(extreme.property, static_cast<int>(pixel.Value));
    if (!record)
        return;
    ScriptGenerator::DeclareVariable("EBW8", extreme.variable, extreme.comment);
    Record(Methods(operation, operation, operation + "Masked"), {{extreme.property, kByReference}});
}

void GrayScaleStatsHandler::ComputeAverage(EBaseROI* source, EBaseROI* mask, bool record)
{
    float average = 0;
    {
        const TimeLogger timer("ZarnImage::PixelAverage");
        ZarnImage::PixelAverage(As<EROIBW8>(source), As<EROIBW8>(mask), average);
    }
    SetProperty("Average", average);
    if (!record)
        return;
    ScriptGenerator::DeclareFloatVariable("average", "Average");
    Record(Methods("ZarnImage::PixelAverage", "ZarnImage::PixelAverageBW8", "ZarnImage::PixelAverageMaskedBW8"),
           {{"Average", kByReference}});
}

void GrayScaleStatsHandler::ComputePixelStat(EBaseROI* source, EBaseROI* mask, bool record)
{
    EBW8 minimum, maximum;
    float average = 0;
    {
        const TimeLogger timer("ZarnImage::PixelStat");
        ZarnImage::PixelStat(As<EROIBW8>(source), As<EROIBW8>(mask), minimum, maximum, average);
    }
    SetProperty("PixelMin", static_cast<int>(minimum.Value));
    SetProperty("PixelMax", static_cast<int>(maximum.Value));
    SetProperty("Average", average);
    if (!record)
        return;
    ScriptGenerator::DeclareVariable("EBW8", "pixelMin", "Minimum pixel of image");
    ScriptGenerator::DeclareVariable("EBW8", "pixelMax", "Maximum pixel of image");
    ScriptGenerator::DeclareFloatVariable("average", "Average");
    Record(Methods("ZarnImage::PixelStat", "ZarnImage::PixelStat", "ZarnImage::PixelStatMasked"),
           {{"PixelMin", kByReference}, {"PixelMax", kByReference}, {"Average", kByReference}});
}

void GrayScaleStatsHandler::ComputeVariance(EBaseROI* source, EBaseROI* mask, bool record)
{
    float variance = 0, average = 0;
    {
        const TimeLogger timer("ZarnImage::PixelVariance");
        ZarnImage::PixelVariance(As<EROIBW8>(source), As<EROIBW8>(mask), variance, average);
    }
    SetProperty("Variance", variance); // the average has a switch of its own
    if (!record)
        return;
    ScriptGenerator::DeclareFloatVariable("average", "Average");
    ScriptGenerator::DeclareFloatVariable("variance", "Variance");
    Record(Methods("ZarnImage::PixelVariance", "ZarnImage::PixelVariance", "ZarnImage::PixelVarianceMasked"),
           {{"Variance", kByReference}, {"Average", kByReference}});
}

void GrayScaleStatsHandler::ComputeStdDev(EBaseROI* source, EBaseROI* mask, bool record)
{
    float deviation = 0, average = 0;
    {
        const TimeLogger timer("ZarnImage::PixelStdDev");
        ZarnImage::PixelStdDev(As<EROIBW8>(source), As<EROIBW8>(mask), deviation, average);
    }
    SetProperty("StdDev", deviation);
    if (!record)
        return;
    ScriptGenerator::DeclareFloatVariable("average", "Average");
    ScriptGenerator::DeclareFloatVariable("stdDev", "Standard deviation");
    Record(Methods("ZarnImage::PixelStdDev", "ZarnImage::PixelStdDev", "ZarnImage::PixelStdDevMasked"),
           {{"StdDev", kByReference}, {"Average", kByReference}});
}

void GrayScaleStatsHandler::ComputePixelCount(EBaseROI* source, EBaseROI* mask, bool record)
{
    const int low = GetProperty("PixelCountMinThreshold").integer, high = GetProperty("PixelCountMaxThreshold").integer;
    int below = 0, between = 0, above = 0;
    {
        const TimeLogger timer("ZarnImage::PixelCount");
        ZarnImage::PixelCount(As<EROIBW8>(source), As<EROIBW8>(mask), low, high, below, between, above);
    }
    SetProperty("PixelsBelow", below);
    SetProperty("PixelsBetween", between);
    SetProperty("PixelsAbove", above);
    if (!record)
        return;
    ScriptGenerator::DeclareIntVariable("pixelsBelow", "Pixels below threshold");
    ScriptGenerator::DeclareIntVariable("pixelsBetween", "Pixels between thresholds");
    ScriptGenerator::DeclareIntVariable("pixelsAbove", "Pixels above threshold");
    Record(Methods("ZarnImage::PixelCount", "ZarnImage::PixelCount", "ZarnImage::PixelCountMasked"),
           {"PixelCountMinThreshold",
            "PixelCountMaxThreshold",
            {"PixelsBelow", kByReference},
            {"PixelsBetween", kByReference},
            {"PixelsAbove", kByReference}});
}

void GrayScaleStatsHandler::ComputeGravityCenter(EBaseROI* source, EBaseROI* mask, bool record)
{
    const int threshold = GetProperty("GravityCenterThreshold").integer;
    float x = 0, y = 0;
    {
        const TimeLogger timer("ZarnImage::GravityCenter");
        ZarnImage::GravityCenter(As<EROIBW8>(source), As<EROIBW8>(mask), threshold, x, y);
    }
    SetProperty("GravityCenter", PointValue(x, y));
    if (!record)
        return;
    ScriptGenerator::DeclareFloatVariable("gravityCenterX", "Gravity center X");
    ScriptGenerator::DeclareFloatVariable("gravityCenterY", "Gravity center Y");
    Record(Methods("ZarnImage::GravityCenter", "ZarnImage::GravityCenter", "ZarnImage::GravityCenterMasked"),
           {"GravityCenterThreshold", {"GravityCenter", PassingMode::Expanded}});
}

ColorStatsHandler::ColorStatsHandler(const std::string& name) : StatisticsHandler(name, ToolPaths::kColourStatistics) {}

bool ColorStatsHandler::IsPropertyEnabled(const PropertyKey& key)
{
    if (!StatisticsHandler::IsPropertyEnabled(key))
        return false;
    if (key.Name == "Variance" || key.Name == "Covariance")
        return GetProperty("PixelVarianceSwitch").flag;
    if (key.Name == "StdDev" || key.Name == "CorrCoeff")
        return GetProperty("PixelStdDevSwitch").flag;
    return true;
}

void ColorStatsHandler::ComputeStatistics(EBaseROI* source, EBaseROI* mask, bool record)
{
    if (IsPropertyEnabled("Average"))
    {
        ComputeAverage(source, mask);
        if (record)
            RecordAverage();
    }
    if (IsPropertyEnabled("Variance"))
    {
        ComputeVariance(source, mask);
        if (record)
            RecordVariance();
    }
    if (IsPropertyEnabled("StdDev"))
    {
        ComputeStdDev(source, mask);
        if (record)
            RecordStdDev();
    }
}

void ColorStatsHandler::ComputeAverage(EBaseROI* source, EBaseROI* mask)
{
    float average[3] = {};
    {
        const TimeLogger timer("ZarnImage::PixelAverage");
        ZarnImage::PixelAverage(As<EROIC24>(source), As<EROIBW8>(mask), average[0], average[1], average[2]);
    }
    SetProperty("Average", Triple(average[0], average[1], average[2]));
}

void ColorStatsHandler::ComputeVariance(EBaseROI* source, EBaseROI* mask)
{
    float variance[3] = {}, covariance[3] = {}, average[3] = {};
    {
        const TimeLogger timer("ZarnImage::PixelVariance");
        ZarnImage::PixelVariance(As<EROIC24>(source), As<EROIBW8>(mask), variance[0], variance[1], variance[2],
                                 covariance[0], covariance[1], covariance[2], average[0], average[1], average[2]);
    }
    SetProperty("Variance", Triple(variance[0], variance[1], variance[2]));
    SetProperty("Covariance", Triple(covariance[0], covariance[1], covariance[2]));
    SetProperty("Average", Triple(average[0], average[1], average[2]));
}

void ColorStatsHandler::ComputeStdDev(EBaseROI* source, EBaseROI* mask)
{
    float deviation[3] = {}, correlation[3] = {}, average[3] = {};
    {
        const TimeLogger timer("ZarnImage::PixelStdDev");
        ZarnImage::PixelStdDev(As<EROIC24>(source), As<EROIBW8>(mask), deviation[0], deviation[1], deviation[2],
                               correlation[0], correlation[1], correlation[2], average[0], average[1], average[2]);
    }
    SetProperty("StdDev", Triple(deviation[0], deviation[1], deviation[2]));
    SetProperty("CorrCoeff", Triple(correlation[0], correlation[1], correlation[2]));
    SetProperty("Average", Triple(average[0], average[1], average[2]));
}

void ColorStatsHandler::RecordAverage()
{
    DeclareTriple("average", false, "Pixel average (color image)");
    ArgumentKeys arguments;
    AddSourceArguments({}, arguments);
    arguments.emplace_back("Average", PassingMode::Expanded);
    EmitToolCallPerLanguage(
        *this, {}, Methods("ZarnImage::PixelAverage", "ZarnImage::PixelAverageC24", "ZarnImage::PixelAverageMaskedC24"),
        arguments);
}

void ColorStatsHandler::RecordVariance()
{
    DeclareTriple("average", false, "Pixel average (color image)");
    DeclareTriple("variance", false, "Variance (color image)");
    DeclareTriple("covariance", true, "Covariance (color image)");
    ArgumentKeys arguments;
    AddSourceArguments({}, arguments);
    for (const char* key : {"Variance", "Covariance", "Average"})
        arguments.emplace_back(key, PassingMode::Expanded);
    EmitToolCallPerLanguage(
        *this, {},
        Methods("ZarnImage::PixelVariance", "ZarnImage::PixelVarianceC24", "ZarnImage::PixelVarianceMaskedC24"),
        arguments);
}

void ColorStatsHandler::RecordStdDev()
{
    DeclareTriple("average", false, "Pixel average (color image)");
    DeclareTriple("stdDev", false, "Standard deviation (color image)");
    DeclareTriple("corrCoeff", true, "Correlation coefficient (color image)");
    ArgumentKeys arguments;
    AddSourceArguments({}, arguments);
    for (const char* key : {"StdDev", "CorrCoeff", "Average"})
        arguments.emplace_back(key, PassingMode::Expanded);
    EmitToolCallPerLanguage(
        *this, {}, Methods("ZarnImage::PixelStdDev", "ZarnImage::PixelStdDevC24", "ZarnImage::PixelStdDevMaskedC24"),
        arguments);
}

HistogramHandler::HistogramHandler(const std::string& name) : FunctionHandler(name, ToolPaths::kHistogram) {}

bool HistogramHandler::IsPropertyEnabled(const PropertyKey& key)
{
    return key.Name == "SourceImage" || !GetProperty("SourceImage").text.empty();
}

void HistogramHandler::Run(bool record)
{
    const SourceImage source = GetSourceImage();
    if (!source.roi)
        return;
    VectorHandler* vector = VectorListManager::FindVector(GetProperty("DestinationVector").text);
    if (!vector)
        return;
    RequireSourceType(*this, {ImageType::BW8});
    CallLibrary([&] { ComputeHistogram(source.roi, source.mask, vector->GetVector()); });
    if (record)
    {
        ArgumentKeys arguments;
        AddSourceArguments({}, arguments);
        arguments.emplace_back("DestinationVector", PassingMode::ByAddress);
        EmitToolCallPerLanguage(*this, {},
                                {{ScriptLanguage::Cpp, "ZarnImage::Histogram"},
                                 {ScriptLanguage::CSharp, "ZarnImage::Histogram"},
                                 {ScriptLanguage::VisualBasic,
                                  IsMaskSet("SourceImage") ? "ZarnImage::HistogramMasked" : "ZarnImage::Histogram"}},
                                arguments);
    }
    Notify(EventCode::StateChanged);
}

void HistogramHandler::ComputeHistogram(EBaseROI* source, EBaseROI* mask, Ambrix::EVector* vector)
{
    const TimeLogger timer("ZarnImage::Histogram");
    ZarnImage::Histogram(As<EROIBW8>(source), As<EROIBW8>(mask), dynamic_cast<Ambrix::EBWHistogramVector*>(vector));
}

} // namespace Veltrane::AbxVeraZizovi
