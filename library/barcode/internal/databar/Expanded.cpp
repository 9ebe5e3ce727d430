#include "barcode/internal/databar/Finders.h"

namespace Veltrane::Ambrix::BarCodes::DataBar
{
namespace
{

/// A to F.
constexpr FinderPattern kFinders[] = {{1, 8, 4}, {3, 6, 4}, {3, 4, 6}, {3, 2, 8}, {2, 6, 5}, {2, 2, 9}};

/// The finders of symbols of 2 to 11 pairs of characters. Every second one is mirrored.
constexpr std::string_view kSequences[] = {"AA",      "ABB",      "ACBD",      "AEBDC",      "AEBDDF",
                                           "AEBDEFF", "AABBCCDD", "AABBCCDEE", "AABBCCDEFF", "AABBCDDEEFF"};

constexpr Group kGroups[] = {{12, 7, 0, 4}, {10, 5, 348, 20}, {8, 4, 1388, 52}, {6, 3, 2948, 104}, {4, 1, 3988, 204}};
constexpr CharacterKind kCharacter{.modules = 17, .oddHasNarrow = true, .oddIsMinor = false, .groups = kGroups};
constexpr WidthLimits kLimits{33 / 29.0, 35 / 27.0};

constexpr int kModulus = 211;
constexpr int kFewestCharacters = 4, kMostCharacters = 22;

/// Segment 0 is the check character. The others take their weights in this order.
int SegmentOf(int finder, bool isMirrored, bool isRight)
{
    return 4 * finder + 2 * isMirrored + isRight;
}

} // namespace

std::optional<std::string> DecodeExpanded(Row row)
{
    std::array<Segment, 4 * std::size(kFinders)> segments;
    for (const Finder& finder : FindFinders(row, kFinders))
        for (const Side side : {Side::BeforeFinder, Side::AfterFinder})
        {
            const bool isRight = (side == Side::AfterFinder) != finder.IsMirrored();
            segments[SegmentOf(finder.value, finder.IsMirrored(), isRight)].Vote(
                ReadCharacter(row, finder, side, kCharacter, kLimits));
        }

    const Reading* check = segments[0].Winner();
    const int count = check ? check->value / kModulus + kFewestCharacters : 0;
    if (!check || count > kMostCharacters)
        return {};

    const std::string_view sequence = kSequences[(count - 3) / 2];
    std::vector<int> characters;
    int checksum = 0;
    for (int i = 1; i < count; ++i)
    {
        const int segment = SegmentOf(sequence[i / 2] - 'A', i / 2 % 2 == 1, i % 2 == 1);
        const Reading* reading = segments[segment].Winner();
        if (!reading)
            return {};
        characters.push_back(reading->value);
        checksum += WeightedSum(reading->widths, 8 * (segment - 1), kModulus);
    }
    if (checksum % kModulus != check->value % kModulus)
        return {};
    return DecodeExpandedData(characters);
}

} // namespace Veltrane::Ambrix::BarCodes::DataBar
