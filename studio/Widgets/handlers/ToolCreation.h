#pragma once

#include "Widgets/handlers/bases/ToolHandlerBase.h"

namespace Veltrane::AbxVeraZizovi
{

/// The handler of a tool that opens in a dialog of its own, under the name that the dialog and the script give it.
/// Throws `VeraZizoviException` for any other path, such as that of a threshold preview or a segmentation method.
std::unique_ptr<IToolHandler> CreateToolHandler(const std::string& name, const std::string& toolPath);

/// The temporary tool that previews a threshold of this kind, grey or colour. Throws `VeraZizoviException` for any
/// other kind.
std::unique_ptr<IToolHandler> CreateThresholdPreview(const std::string& name, ValueKind threshold);

} // namespace Veltrane::AbxVeraZizovi
