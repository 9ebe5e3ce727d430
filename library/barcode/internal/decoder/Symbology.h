#pragma once

#include "barcode/ESymbologies.h"

#include <span>
#include <string_view>
#include <vector>

// A pattern has one letter for each element, that is for each bar and each space. Where elements are narrow or wide the
// letters are '1' and 'V', and 'W' for the extra-wide bars of Code 2/5 Matrix. Else a digit gives the width in modules.

namespace Veltrane::Ambrix::BarCodes
{

constexpr uint32_t kStandardFamily = 1, kAdditionalFamily = 2;

/// Added to a character's value: the even parity of EAN, and the four shifts of Code 93.
constexpr uint8_t kMarked = 0x80;

struct Character
{
    uint8_t value;
    std::string pattern;
};

enum class WidthModel
{
    NarrowWide,
    NarrowWideWithGaps, ///< One more element follows the start and every character.
    Modules
};

/// The elements that carry information.
enum class Informative
{
    Bars,
    Spaces,
    Both
};

struct Symbology
{
    ESymbologies id;
    std::string_view name;
    WidthModel model;
    Informative informative;
    std::vector<std::string_view> starts;
    std::vector<std::string_view> stops;
    std::span<const Character> characters;

    bool IsStandard() const { return (id & kStandardFamily) != 0; }
    bool IsDataBar() const
    {
        return id == ESymbologies_Rss14 || id == EESymbologies_Rss14Limited || id == EESymbologies_Rss14Expanded;
    }

    size_t StartLength() const { return starts.empty() ? 0 : starts[0].size(); }
    size_t StopLength() const { return stops.empty() ? 0 : stops[0].size(); }
};

/// All 35, in the order in which they are tried.
std::span<const Symbology> AllSymbologies();

/// Null if there is none.
const Symbology* FindSymbology(uint32_t id);

} // namespace Veltrane::Ambrix::BarCodes
