#pragma once

#include "platform/WindowTable.h"

namespace Veltrane::TalvekStudio
{

/// Adds the rows of every module of windows.
void RegisterAllWindows(WindowTable& table);

} // namespace Veltrane::TalvekStudio
