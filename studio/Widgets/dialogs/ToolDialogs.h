#pragma once

#include "platform/WindowTable.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Shows a new tool of the catalogue in a dialog of its own. Throws `VeraZizoviException`, and then leaves nothing.
bool OpenToolDialog(const std::string& name, const std::string& toolPath);

void RegisterToolDialogs(TalvekStudio::WindowTable& table);

} // namespace Veltrane::AbxVeraZizovi::Widgets
