#pragma once

/// The font of the device context over an image.
namespace Veltrane::Ambrix::DotFont
{

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

/// Whether a dot of a character is set. What is not printable ASCII looks like a question mark.
bool HasDot(char character, int column, int row);

} // namespace Veltrane::Ambrix::DotFont
