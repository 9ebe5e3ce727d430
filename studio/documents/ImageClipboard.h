#pragma once

#include "documents/Dib.h"

namespace Veltrane::TalvekStudio
{

/// Offers the picture twice: as it is, for the studio, and as a bitmap, for other programs.
void CopyToClipboard(const Dib& picture);

bool ClipboardHasImage();

/// The picture on the clipboard, unless there is none or it is damaged. One from another program counts as grey when
/// all its pixels are.
std::optional<Dib> ReadClipboardImage();

} // namespace Veltrane::TalvekStudio
