#pragma once

#include <optional>
#include <span>

// A DataBar character is two interleaved sets of elements, the odd ones (first, third...) and the even ones. Each set
// is numbered by its rank among all ways to share its modules out.

namespace Veltrane::Ambrix::BarCodes::DataBar
{

/// The characters whose odd elements have a certain number of modules.
struct Group
{
    int oddModules;
    int widestOdd; ///< The widest even element is 9 less that.
    int firstValue;
    int minorCount; ///< The ranks in use in the set that counts in units.
};

struct CharacterKind
{
    int modules;
    bool oddHasNarrow; ///< One of the two sets always has an element of one module.
    bool oddIsMinor;
    std::span<const Group> groups;
};

/// Nothing if the widths, in whole modules, are no character of that kind.
std::optional<int> CharacterValue(const CharacterKind& kind, std::span<const int> widths);

/// The checksum's weights are the powers of 3, from the given one on.
int WeightedSum(std::span<const int> widths, int firstPower, int modulus);

/// The pixel density varies along a scan. It is taken as linear through two places where it is known.
class Scale
{
public:
    struct Span
    {
        int position; ///< Of its middle, in half units of the row.
        int width;
        int modules;
    };

    Scale(Span first, Span second) : m_first(first), m_second(second) {}

    /// The modules in one unit of the row, at a position in half units.
    double At(int position) const;

    /// The width of an element in hundredths of a module.
    int Hundredths(int start, int width) const;

private:
    Span m_first, m_second;
};

/// The modules from an edge to the next of the same kind, which spreading ink does not change.
constexpr int PairModules(int firstHundredths, int secondHundredths)
{
    return (firstHundredths + secondHundredths + 50) / 100;
}

} // namespace Veltrane::Ambrix::BarCodes::DataBar
