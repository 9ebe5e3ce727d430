#include "Widgets/handlers/ToolCreation.h"

#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/BlobHandler.h"
#include "Widgets/handlers/DetectorHandlers.h"
#include "Widgets/handlers/MorphologyHandlers.h"
#include "Widgets/handlers/StatisticsHandlers.h"
#include "Widgets/handlers/ThresholdHandlers.h"
#include "framework/VeraZizoviException.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using Factory = std::unique_ptr<IToolHandler> (*)(const std::string& name);

template <class Handler>
std::unique_ptr<IToolHandler> Create(const std::string& name)
{
    return std::make_unique<Handler>(name);
}

template <class Key>
std::unique_ptr<IToolHandler> CreateFrom(const std::map<Key, Factory>& factories, const Key& key,
                                         const std::string& name)
{
    const auto factory = factories.find(key);
    if (factory == factories.end())
        throw VeraZizoviException("Could not create tool: missing creation code!");
    return factory->second(name);
}

} // namespace

std::unique_ptr<IToolHandler> CreateToolHandler(const std::string& name, const std::string& toolPath)
{
    static const std::map<std::string, Factory> factories = {
        {ToolPaths::kHistogram, Create<HistogramHandler>},
        {ToolPaths::kCanny, Create<ECannyEdgeDetectorHandler>},
        {ToolPaths::kHarris, Create<EHarrisCornerDetectorHandler>},
        {ToolPaths::kHitAndMiss, Create<HitAndMissHandler>},
        {ToolPaths::kGreyStatistics, Create<GrayScaleStatsHandler>},
        {ToolPaths::kColourStatistics, Create<ColorStatsHandler>},
        {ToolPaths::kMinMax, Create<MakeMinMaxHandler>},
        {ToolPaths::kBlobs, Create<ECodedImage2Handler>},
    };
    return CreateFrom(factories, toolPath, name);
}

std::unique_ptr<IToolHandler> CreateThresholdPreview(const std::string& name, ValueKind threshold)
{
    static const std::map<ValueKind, Factory> factories = {
        {ValueKind::Threshold, Create<ThresholdHandler>},
        {ValueKind::SingleColourThreshold,
         [](const std::string& name) -> std::unique_ptr<IToolHandler> {
             return std::make_unique<ColorThresholdHandler>(name, false);
         }},
        {ValueKind::RangeColourThreshold,
         [](const std::string& name) -> std::unique_ptr<IToolHandler> {
             return std::make_unique<ColorThresholdHandler>(name, true);
         }},
    };
    return CreateFrom(factories, threshold, name);
}

} // namespace Veltrane::AbxVeraZizovi
