#pragma once

#include "Widgets/handlers/bases/ToolHandlerBase.h"

namespace Veltrane::AbxVeraZizovi
{

/// A tool that runs one library function, on its operation "Execute". It has no result list.
class FunctionHandler : public ToolHandlerBase
{
public:
    FunctionHandler(std::string name, std::string toolPath);

    /// Throws `VeraZizoviException` for any other operation.
    void ExecuteOperation(const PropertyKey& operation) override;

    std::string GetTitle() override { ThrowNotImplemented(); }
    bool IsCommandEnabled(const std::string&) override { ThrowNotImplemented(); }
    StringList GetColumnNames() override { ThrowNotImplemented(); }
    int GetRowCount() override { ThrowNotImplemented(); }
    ValueRows GetRows(int, int) override { ThrowNotImplemented(); }
    bool HasDetailList() override { ThrowNotImplemented(); }
    void SetSelection(const std::vector<int>&) override { ThrowNotImplemented(); }
    const std::vector<int>& GetSelection() override { ThrowNotImplemented(); }
    const ColumnChoices* GetColumnChoices() override { ThrowNotImplemented(); }
    const DrawingOptionDesc* GetDrawingOptions() override { ThrowNotImplemented(); }
};

} // namespace Veltrane::AbxVeraZizovi
