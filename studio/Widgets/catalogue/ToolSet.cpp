#include "Widgets/catalogue/ToolSet.h"

#include "Widgets/catalogue/CatalogueBuilder.h"
#include "framework/VeraZizoviException.h"

#include <memory>
#include <new>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

std::unique_ptr<ToolSet> instance;

void Populate(ToolSet& tools, void (*step)(ToolSet&))
{
    try
    {
        step(tools);
    }
    catch (const std::bad_alloc& exception)
    {
        throw VeraZizoviException(std::string("Bad allocation exception when populating ToolSet!\n\nDetails:") +
                                  exception.what());
    }
}

} // namespace

ToolSet& ToolSet::Instance()
{
    if (!instance)
    {
        // Stored only once complete: a failed build is tried again by the next caller.
        auto tools = std::make_unique<ToolSet>();
        for (auto step : {Catalogue::AddImageTools, Catalogue::AddColourThreshold, Catalogue::AddBlobTools,
                          Catalogue::AddSegmentationMethods})
            Populate(*tools, step);
        instance = std::move(tools);
    }
    return *instance;
}

void ToolSet::Release()
{
    instance.reset();
}

const ToolDesc* ToolSet::Find(const std::string& toolPath)
{
    const auto& tools = Instance().m_tools;
    const auto found = tools.find(toolPath);
    return found == tools.end() ? nullptr : &found->second;
}

void ToolSet::Add(const std::string& toolPath, ToolDesc tool)
{
    if (!m_tools.emplace(toolPath, std::move(tool)).second)
        throw VeraZizoviException("A tool desc with the same name already exists!");
}

} // namespace Veltrane::AbxVeraZizovi
