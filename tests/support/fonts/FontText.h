#pragma once

#include "support/TextRenderer.h"

#include <string_view>

// Print in an installed font, for the tests of the character readers that must see a real typeface.

namespace Veltrane::Testing
{

/// The bold monospaced face that the readers' tests print with.
inline constexpr const char* kMonoBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

/// A new image of the text, each character centred on its place as TextRenderer places them, its capitals centred on
/// the line. Grey is the share of ink of each pixel, as the font engine gives it. The angle is not heeded. Throws
/// std::runtime_error when the font cannot be loaded.
Ambrix::EImageBW8 RenderFontText(std::string_view text, const TextOptions& options = {},
                                 const char* fontPath = kMonoBoldFont);

} // namespace Veltrane::Testing
