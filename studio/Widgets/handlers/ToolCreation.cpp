#include "Widgets/handlers/ToolCreation.h"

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

} // namespace

std::unique_ptr<IToolHandler> CreateToolHandler(const std::string& name, const std::string& toolPath)
{
    // A row for each tool: {tool path, Create<its handler>}.
    static const std::map<std::string, Factory> factories = {};

    const auto factory = factories.find(toolPath);
    if (factory == factories.end())
        throw VeraZizoviException("Could not create tool: missing creation code!");
    return factory->second(name);
}

} // namespace Veltrane::AbxVeraZizovi
