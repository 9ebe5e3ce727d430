#include "barcode/internal/decoder/Patterns.h"

#include "core/Rounding.h"

#include <algorithm>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

constexpr std::string_view kFullPlesseyStop = "221211212";
constexpr size_t kCenterGuardLength = 5;

/// The middle of the first largest gap between the widths of every second element; 0 if they are all alike.
float GapThreshold(std::span<const float> widths, size_t first)
{
    std::vector<float> sorted;
    for (size_t i = first; i < widths.size(); i += 2)
        sorted.push_back(widths[i]);
    std::ranges::sort(sorted);

    float largest = 0, threshold = 0;
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] - sorted[i - 1] > largest)
        {
            largest = sorted[i] - sorted[i - 1];
            threshold = (sorted[i] + sorted[i - 1]) / 2;
        }
    return threshold;
}

/// Patterns count only as far as the first one is long.
std::optional<int> FindPattern(std::span<const std::string_view> patterns, std::string_view letters)
{
    const auto found = std::ranges::find_if(patterns, [=](auto pattern) { return pattern.starts_with(letters); });
    return found == patterns.end() ? std::nullopt : std::optional(static_cast<int>(found - patterns.begin()));
}

/// In each pair of digits, moves the five bars of the first before the five spaces of the second.
bool Deinterleave(std::string& pattern, const Frame& frame)
{
    constexpr size_t kPair = 10;
    if ((frame.dataEnd - frame.dataBegin) % kPair != 0)
        return false;
    for (size_t at = frame.dataBegin; at < frame.dataEnd; at += kPair)
    {
        const std::string pair = pattern.substr(at, kPair);
        for (size_t i = 0; i < kPair; ++i)
            pattern[at + i / 2 + i % 2 * kPair / 2] = pair[i];
    }
    return true;
}

/// The number of characters before the centre guard; 0 where there is none.
size_t LeftHalfLength(ESymbologies id)
{
    return id == ESymbologies_Ean13 || id == ESymbologies_UpcA ? 6 : id == ESymbologies_Ean8 ? 4 : 0;
}

} // namespace

WidthThresholds::WidthThresholds(std::span<const float> widths)
    : bar(GapThreshold(widths, 0)), space(GapThreshold(widths, 1))
{
    for (size_t i = 1; i < widths.size(); i += 2)
        meanSpace += widths[i];
    meanSpace /= static_cast<float>(std::max<size_t>(widths.size() / 2, 1));
}

float EstimateModule(const Symbology& symbology, std::span<const float> widths)
{
    float width = 0;
    int modules = 0;
    const auto add = [&](std::string_view pattern, std::span<const float> elements) {
        for (size_t i = 0; i < pattern.size(); ++i)
        {
            width += elements[i];
            modules += pattern[i] - '0';
        }
    };
    add(symbology.starts[0], widths);
    add(symbology.stops[0], widths.last(symbology.StopLength()));
    return width / static_cast<float>(modules);
}

std::string MakeModulePattern(std::span<const float> widths, float module)
{
    constexpr int kWidest = '~' - '0';
    std::string pattern;
    for (const float width : widths)
        pattern += static_cast<char>('0' + (module > 0 ? std::clamp(RoundToNearest(width / module), 0, kWidest) : 0));
    return pattern;
}

std::string MakeNarrowWidePattern(const Symbology& symbology, std::span<const float> widths,
                                  const WidthThresholds& thresholds)
{
    const float barThreshold = symbology.id == ESymbologies_BinaryCode ? thresholds.meanSpace : thresholds.bar;
    std::string pattern(widths.size(), '1');
    for (size_t i = 0; i < widths.size(); ++i)
        if (i % 2 == 0 ? symbology.informative != Informative::Spaces && widths[i] >= barThreshold
                       : symbology.informative != Informative::Bars && widths[i] >= thresholds.space)
            pattern[i] = 'V';

    if (symbology.id == ESymbologies_Code25Matrix && pattern.size() >= symbology.StopLength())
        if (char& stopBar = pattern[pattern.size() - symbology.StopLength()]; pattern[0] == 'V' && stopBar == 'V')
            pattern[0] = stopBar = 'W';
    return pattern;
}

std::optional<Frame> MatchFrame(const Symbology& symbology, std::string_view pattern)
{
    const size_t gap = symbology.model == WidthModel::NarrowWideWithGaps;
    if (symbology.starts.empty())
        return Frame{.dataEnd = pattern.size() + gap}; // As if the last character had its gap too.

    const size_t startLength = symbology.StartLength(), stopLength = symbology.StopLength();
    if (pattern.size() < std::max(startLength, stopLength))
        return {};
    const std::optional<int> start = FindPattern(symbology.starts, pattern.substr(0, startLength));
    const std::optional<int> stop = FindPattern(symbology.stops, pattern.substr(pattern.size() - stopLength));
    if (!start || !stop)
        return {};

    const bool hasFullStop = symbology.id == ESymbologies_Plessey && pattern.ends_with(kFullPlesseyStop);
    return Frame{*start, *stop, startLength + gap,
                 pattern.size() - (hasFullStop ? kFullPlesseyStop.size() : stopLength)};
}

std::optional<std::string> MatchCharacters(const Symbology& symbology, std::string pattern, const Frame& frame)
{
    if (frame.dataBegin >= frame.dataEnd)
        return "";
    if (symbology.id == ESymbologies_Code25Interleaved && !Deinterleave(pattern, frame))
        return "";

    const size_t gap = symbology.model == WidthModel::NarrowWideWithGaps;
    std::string values;
    size_t cursor = frame.dataBegin;
    while (cursor < frame.dataEnd)
    {
        const std::string_view rest = std::string_view(pattern).substr(cursor);
        const auto character =
            std::ranges::find_if(symbology.characters, [=](const Character& c) { return rest.starts_with(c.pattern); });
        if (character == symbology.characters.end())
            return {};
        values += static_cast<char>(character->value);
        cursor += character->pattern.size() + gap;
        if (values.size() == LeftHalfLength(symbology.id))
            cursor += kCenterGuardLength;
    }
    return cursor == frame.dataEnd ? values : "";
}

} // namespace Veltrane::Ambrix::BarCodes
