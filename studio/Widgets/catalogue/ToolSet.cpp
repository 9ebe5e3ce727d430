#include "Widgets/catalogue/ToolSet.h"

#include "framework/VeraZizoviException.h"

#include <memory>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

std::unique_ptr<ToolSet> instance;

} // namespace

ToolSet& ToolSet::Instance()
{
    if (!instance)
        instance = std::make_unique<ToolSet>();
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
