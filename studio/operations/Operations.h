#pragma once

#include "platform/WindowTable.h"

namespace Veltrane::TalvekStudio
{

/// Adds the rows of this folder's operation dialogs.
void RegisterOperations(WindowTable& table);

} // namespace Veltrane::TalvekStudio
