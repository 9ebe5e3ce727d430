#include "barcode/internal/databar/Finders.h"

#include "core/Rounding.h"

#include <algorithm>
#include <numeric>

namespace Veltrane::Ambrix::BarCodes::DataBar
{
namespace
{

constexpr int kFinderElements = 5, kCharacterElements = 8;
constexpr int kFinderModules = 14;
constexpr int kLargestSpreadDifference = 300;

template <int count>
std::optional<std::array<int, count>> Elements(Row row, int first, int direction)
{
    const int last = first + (count - 1) * direction;
    if (std::min(first, last) < 0 || std::max(first, last) >= std::ssize(row))
        return {};
    std::array<int, count> elements;
    for (int i = 0; i < count; ++i)
        elements[i] = row[first + i * direction];
    return elements;
}

std::optional<Finder> ReadFinder(Row row, int first, int direction, std::span<const FinderPattern> patterns)
{
    const auto elements = Elements<kFinderElements>(row, first, direction);
    if (!elements)
        return {};
    const auto [f1, f2, f3, f4, f5] = *elements;
    const int wide = f2 + f3, tail = wide + f4 + f5, width = f1 + wide + f4;
    if (wide == 0 || 24 * wide < 19 * tail || 28 * wide > 25 * tail)
        return {};

    const int module = RoundToNearest(1000.0 * width / kFinderModules);
    const auto modules = [=](int pair) { return RoundToNearest(1000.0 * pair / module); };
    const int front = modules(f1 + f2), middle = modules(wide), back = modules(f3 + f4);
    if (modules(f4 + f5) != 2 || front + back != kFinderModules)
        return {};

    const int third = back - 1, second = middle - third;
    const auto pattern = std::ranges::find(patterns, FinderPattern{front - second, second, third});
    if (pattern == patterns.end())
        return {};
    const int inkSpread = RoundToNearest(500 * (front - second + third - 1000.0 * (f1 + f3) / module));
    return Finder{static_cast<int>(pattern - patterns.begin()), first, direction, width, inkSpread};
}

/// The pair sums fix the widths but for one amount that moves from the odd elements to the even ones. The narrow
/// element that one of the sets must have settles that.
std::array<int, kCharacterElements> WholeModules(const std::array<int, kCharacterElements>& hundredths,
                                                 bool oddHasNarrow)
{
    std::array<int, kCharacterElements> widths{};
    for (int i = 1; i < kCharacterElements; ++i)
        widths[i] = PairModules(hundredths[i - 1], hundredths[i]) - widths[i - 1];

    const int set = oddHasNarrow ? 0 : 1;
    const int shortfall = 1 - std::min({widths[set], widths[set + 2], widths[set + 4], widths[set + 6]});
    for (int i = 0; i < kCharacterElements; ++i)
        widths[i] += i % 2 == set ? shortfall : -shortfall;
    return widths;
}

} // namespace

std::vector<Finder> FindFinders(Row row, std::span<const FinderPattern> patterns)
{
    std::vector<Finder> finders;
    for (int first = 0; first < std::ssize(row); ++first)
        if (const std::optional<Finder> finder = ReadFinder(row, first, first % 2 == 0 ? 1 : -1, patterns))
            finders.push_back(*finder);
    return finders;
}

std::optional<Reading> ReadCharacter(Row row, const Finder& finder, Side side, const CharacterKind& kind,
                                     WidthLimits limits)
{
    const bool isBefore = side == Side::BeforeFinder;
    const int farEnd = isBefore ? -kCharacterElements : kFinderElements + kCharacterElements - 1;
    const auto elements = Elements<kCharacterElements>(row, finder.first + farEnd * finder.direction,
                                                       isBefore ? finder.direction : -finder.direction);
    if (!elements)
        return {};
    const int width = std::accumulate(elements->begin(), elements->end(), 0);
    if (width < limits.least * finder.width || width > limits.most * finder.width)
        return {};

    const int finderStart = width + (isBefore ? 0 : row[finder.first + (kFinderElements - 1) * finder.direction]);
    const Scale scale({width, width, kind.modules}, {2 * finderStart + finder.width, finder.width, kFinderModules});
    std::array<int, kCharacterElements> hundredths;
    for (int i = 0, start = 0; i < kCharacterElements; start += (*elements)[i++])
        hundredths[i] = scale.Hundredths(start, (*elements)[i]);

    // On both sides, the odd elements have the colour of the finder's first.
    const std::array widths = WholeModules(hundredths, kind.oddHasNarrow);
    int oddShortfall = 0;
    for (int i = 0; i < kCharacterElements; i += 2)
        oddShortfall += 1000 * widths[i] - 10 * hundredths[i];
    if (std::abs(oddShortfall / (kCharacterElements / 2) - finder.inkSpread) > kLargestSpreadDifference)
        return {};

    const std::optional<int> value = CharacterValue(kind, widths);
    return value ? std::optional(Reading{*value, finder.value, widths}) : std::nullopt;
}

void Segment::Vote(const std::optional<Reading>& reading)
{
    constexpr int kFullConfidence = 3;
    if (!reading)
        return;

    if (!m_current || reading == m_current)
    {
        m_current = reading;
        m_confidence = std::min(m_confidence + 1, kFullConfidence);
    }
    else if (reading == m_alternative && m_confidence == 0)
    {
        std::swap(m_current, m_alternative);
        m_confidence = 1;
    }
    else
    {
        if (!m_alternative || reading == m_alternative)
            m_confidence = std::max(m_confidence - 1, 0);
        m_alternative = reading;
    }
}

} // namespace Veltrane::Ambrix::BarCodes::DataBar
