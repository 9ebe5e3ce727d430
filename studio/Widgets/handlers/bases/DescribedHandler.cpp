#include "Widgets/handlers/bases/DescribedHandler.h"

#include "Widgets/catalogue/ToolSet.h"
#include "framework/VeraZizoviException.h"

namespace Veltrane::AbxVeraZizovi
{

const ToolDesc& GetToolDesc(const std::string& toolPath)
{
    if (const ToolDesc* tool = ToolSet::Find(toolPath))
        return *tool;
    throw VeraZizoviException("Unknown tooldesc!");
}

const VariableDesc& GetVariableDesc(const ToolDesc& tool, const PropertyKey& key)
{
    if (const VariableDesc* variable = tool.FindVariable(key))
        return *variable;
    throw VeraZizoviException("The property desc does not exist!");
}

DescribedHandler::DescribedHandler(std::string name, std::string toolPath)
    : m_name(std::move(name)), m_toolPath(std::move(toolPath)), m_tool(GetToolDesc(m_toolPath))
{
    m_values = ArgumentsFactory::BuildDefaults(m_tool);
}

} // namespace Veltrane::AbxVeraZizovi
