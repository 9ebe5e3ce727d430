#include "barcode/internal/databar/Characters.h"

#include "core/Rounding.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Veltrane::Ambrix::BarCodes::DataBar
{
namespace
{

constexpr int kWidestPair = 9;

int Binomial(int n, int k)
{
    int result = n >= k;
    for (int i = 0; i < k && result != 0; ++i)
        result = result * (n - i) / (i + 1);
    return result;
}

/// The ways to share modules among elements of the narrowest to the widest width, by inclusion and exclusion.
int CountWays(int modules, int elements, int narrowest, int widest)
{
    const int spare = modules - elements * narrowest;
    if (elements == 0)
        return spare == 0;
    int ways = 0;
    for (int tooWide = 0; tooWide <= elements; ++tooWide)
        ways += (tooWide % 2 ? -1 : 1) * Binomial(elements, tooWide) *
                Binomial(spare - tooWide * (widest - narrowest + 1) + elements - 1, elements - 1);
    return ways;
}

/// The number of permitted sets that come before this one in dictionary order.
std::optional<int> Rank(const std::vector<int>& widths, int widest, bool needsNarrow)
{
    const auto [least, most] = std::ranges::minmax(widths);
    if (least < 1 || most > widest || (needsNarrow && least > 1))
        return {};

    int rank = 0, modules = std::accumulate(widths.begin(), widths.end(), 0), rest = static_cast<int>(widths.size());
    for (const int width : widths)
    {
        --rest;
        for (int narrower = 1; narrower < width; ++narrower)
        {
            rank += CountWays(modules - narrower, rest, 1, widest);
            if (needsNarrow && narrower > 1)
                rank -= CountWays(modules - narrower, rest, 2, widest);
        }
        needsNarrow &= width > 1;
        modules -= width;
    }
    return rank;
}

} // namespace

std::optional<int> CharacterValue(const CharacterKind& kind, std::span<const int> widths)
{
    std::vector<int> odd, even;
    for (size_t i = 0; i < widths.size(); ++i)
        (i % 2 == 0 ? odd : even).push_back(widths[i]);
    const auto group = std::ranges::find(kind.groups, std::accumulate(odd.begin(), odd.end(), 0), &Group::oddModules);
    if (group == kind.groups.end() || std::accumulate(widths.begin(), widths.end(), 0) != kind.modules)
        return {};

    const std::optional<int> oddRank = Rank(odd, group->widestOdd, kind.oddHasNarrow);
    const std::optional<int> evenRank = Rank(even, kWidestPair - group->widestOdd, !kind.oddHasNarrow);
    if (!oddRank || !evenRank)
        return {};
    const int minor = kind.oddIsMinor ? *oddRank : *evenRank, major = kind.oddIsMinor ? *evenRank : *oddRank;
    return minor < group->minorCount ? std::optional(group->firstValue + major * group->minorCount + minor)
                                     : std::nullopt;
}

int WeightedSum(std::span<const int> widths, int firstPower, int modulus)
{
    int weight = 1, sum = 0;
    for (int power = 0; power < firstPower; ++power)
        weight = 3 * weight % modulus;
    for (const int width : widths)
    {
        sum += width * weight;
        weight = 3 * weight % modulus;
    }
    return sum;
}

double Scale::At(int position) const
{
    const double first = 1.0 * m_first.modules / m_first.width, second = 1.0 * m_second.modules / m_second.width;
    return first + (second - first) * (position - m_first.position) / (m_second.position - m_first.position);
}

int Scale::Hundredths(int start, int width) const
{
    return RoundToNearest(100 * width * At(2 * start + width));
}

} // namespace Veltrane::Ambrix::BarCodes::DataBar
