#pragma once

#include "barcode/internal/decoder/Symbology.h"

#include <optional>

// From the widths of the elements to the values of the characters. Widths begin and end with a bar.

namespace Veltrane::Ambrix::BarCodes
{

/// The widths from which on an element is wide. They hold for both directions.
struct WidthThresholds
{
    explicit WidthThresholds(std::span<const float> widths);

    float bar;
    float space;
    float meanSpace = 0; ///< Takes the place of the first in Binary Code.
};

/// From the first start and stop patterns of a symbology in modules. There are more widths than those have elements.
float EstimateModule(const Symbology& symbology, std::span<const float> widths);

std::string MakeModulePattern(std::span<const float> widths, float module);
std::string MakeNarrowWidePattern(const Symbology& symbology, std::span<const float> widths,
                                  const WidthThresholds& thresholds);

/// Which of the start and stop patterns a symbol has, and what lies between them.
struct Frame
{
    int start = 0;
    int stop = 0;
    size_t dataBegin = 0;
    size_t dataEnd = 0;
};

std::optional<Frame> MatchFrame(const Symbology& symbology, std::string_view pattern);

/// The values of the characters; nothing if one is unknown. Empty if they do not fill the frame exactly.
std::optional<std::string> MatchCharacters(const Symbology& symbology, std::string pattern, const Frame& frame);

} // namespace Veltrane::Ambrix::BarCodes
