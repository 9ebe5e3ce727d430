#pragma once

#include "core/EImage.h"

#include <string_view>

// Print for the character readers, in a bold monospaced stroke font that needs nothing installed. It has the digits
// (a slashed zero), the capitals and ". - / :". Any other character is a blank, and '\n' starts a line.

namespace Veltrane::Testing
{

struct TextOptions
{
    double size = 44;      ///< The font size in pixels. At 44 a capital is 32 pixels high and about 22 wide.
    double pitch = 48;     ///< Pixels from one character to the next.
    double linePitch = 64; ///< Pixels from one line to the next.
    double x = 40;         ///< The centre of the first character, from the outer corner of the first pixel.
    double y = 40;
    double angle = 0; ///< Degrees, clockwise on the screen, about the centre of the whole text.
    int ink = 200;
    int background = 40;
    double noise = 0; ///< The standard deviation of Gaussian noise, in grey levels. The same for the same seed.
    unsigned seed = 1;
    int width = 0; ///< Of the image; 0 leaves as much room after the last character's centre as before the first's.
    int height = 0;
};

/// A new image of the text. A pixel that an edge crosses gets the grey of its share of ink.
Ambrix::EImageBW8 RenderText(std::string_view text, const TextOptions& options = {});

/// Adds a text's ink to what a ROI shows, clipped to it. Background, noise and image size play no part.
void DrawText(Ambrix::EROIBW8& target, std::string_view text, const TextOptions& options);

} // namespace Veltrane::Testing
