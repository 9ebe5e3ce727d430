#pragma once

#include "platform/WindowTable.h"

namespace Veltrane::TalvekStudio
{

/// The QR code, matrix code and bar code tools, with their overlays in the image view.
void RegisterCodeTools(WindowTable& table);

} // namespace Veltrane::TalvekStudio
