#pragma once

#include "platform/WindowTable.h"

namespace Veltrane::TalvekStudio
{

/// Adds the five gauge windows and the frame-shape window.
void RegisterGaugeWindows(WindowTable& table);

} // namespace Veltrane::TalvekStudio
