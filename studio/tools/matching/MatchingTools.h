#pragma once

#include "platform/WindowTable.h"

namespace Veltrane::TalvekStudio
{

/// The matching and the finding windows, and what the image view draws for them.
void RegisterMatchingTools(WindowTable& table);

} // namespace Veltrane::TalvekStudio
