#pragma once

#include "barcode/internal/databar/Characters.h"
#include "barcode/internal/databar/DataBar.h"

#include <array>
#include <vector>

// What RSS-14 and Expanded share: finders of five elements that end with two narrow ones, a character of eight elements
// on either side of each, and a vote among the readings of a character.

namespace Veltrane::Ambrix::BarCodes::DataBar
{

/// The modules of a finder's first three elements.
using FinderPattern = std::array<int, 3>;

struct Finder
{
    int value;     ///< The index of its pattern.
    int first;     ///< The index of its first element.
    int direction; ///< 1 if it reads from left to right, -1 if it is mirrored.
    int width;     ///< Of its first four elements, which have 14 modules.
    int inkSpread; ///< How much narrower than they should be the elements of its first one's colour are, in 1/1000
                   ///< module.

    bool IsMirrored() const { return direction < 0; }
};

/// A finder that begins with a space reads from the left, one that begins with a bar from the right. So a symbol that
/// is upside down has none.
std::vector<Finder> FindFinders(Row row, std::span<const FinderPattern> patterns);

enum class Side
{
    BeforeFinder, ///< In the finder's own direction.
    AfterFinder
};

/// The widths that a character may have, as fractions of the finder's.
struct WidthLimits
{
    double least, most;
};

struct Reading
{
    int value;
    int finder;
    std::array<int, 8> widths; ///< In modules, towards the finder.

    bool operator==(const Reading&) const = default;
};

std::optional<Reading> ReadCharacter(Row row, const Finder& finder, Side side, const CharacterKind& kind,
                                     WidthLimits limits);

/// One character of the symbol. Data can look like a finder, so its readings may disagree.
class Segment
{
public:
    void Vote(const std::optional<Reading>& reading);

    /// Null while there is no reading, or no confidence in it.
    const Reading* Winner() const { return m_confidence > 0 ? &*m_current : nullptr; }

private:
    std::optional<Reading> m_current;
    std::optional<Reading> m_alternative;
    int m_confidence = 0;
};

} // namespace Veltrane::Ambrix::BarCodes::DataBar
