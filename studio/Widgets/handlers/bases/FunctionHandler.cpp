#include "Widgets/handlers/bases/FunctionHandler.h"

#include "framework/VeraZizoviException.h"

namespace Veltrane::AbxVeraZizovi
{

FunctionHandler::FunctionHandler(std::string name, std::string toolPath)
    : ToolHandlerBase(std::move(name), std::move(toolPath))
{
    AddNotifyingProperty("SourceImage");
}

void FunctionHandler::ExecuteOperation(const PropertyKey& operation)
{
    if (operation.Name != "Execute")
        throw VeraZizoviException("Unrecognized operation!");
    Run(true);
}

} // namespace Veltrane::AbxVeraZizovi
