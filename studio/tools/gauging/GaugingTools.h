#pragma once

#include "platform/WindowTable.h"

namespace Veltrane::TalvekStudio
{

/// Adds the calibration window, the gauge and frame-shape windows and their view tool.
void RegisterGaugingTools(WindowTable& table);

} // namespace Veltrane::TalvekStudio
