#include "barcode/internal/databar/Finders.h"

namespace Veltrane::Ambrix::BarCodes::DataBar
{
namespace
{

constexpr FinderPattern kFinders[] = {{3, 8, 2}, {3, 5, 5}, {3, 3, 7}, {3, 1, 9}, {2, 7, 4},
                                      {2, 5, 6}, {2, 3, 8}, {1, 5, 7}, {1, 3, 9}};

constexpr Group kOutsideGroups[] = {
    {12, 8, 0, 1}, {10, 6, 161, 10}, {8, 4, 961, 34}, {6, 3, 2015, 70}, {4, 1, 2715, 126}};
constexpr Group kInsideGroups[] = {{5, 2, 0, 4}, {7, 4, 336, 20}, {9, 6, 1036, 48}, {11, 8, 1516, 81}};
constexpr CharacterKind kOutside{.modules = 16, .oddHasNarrow = false, .oddIsMinor = false, .groups = kOutsideGroups};
constexpr CharacterKind kInside{.modules = 15, .oddHasNarrow = true, .oddIsMinor = true, .groups = kInsideGroups};
constexpr WidthLimits kLimits{31 / 29.0, 33 / 27.0};

constexpr int kModulus = 79;
constexpr uint64_t kInsideValues = 1597, kHalfValues = 4537077, kLinkage = 10'000'000'000'000;

/// The 81 pairs of finders stand for 79 checksums: 0 with 8 and 8 with 0 are not used.
int FinderPairOf(int checksum)
{
    checksum += checksum >= 8;
    return checksum + (checksum >= 72);
}

} // namespace

/// The segments are: left outside, left inside, right outside, right inside.
std::optional<std::string> DecodeRss14(Row row)
{
    std::array<Segment, 4> segments;
    for (const Finder& finder : FindFinders(row, kFinders))
    {
        const int outside = finder.IsMirrored() ? 2 : 0;
        segments[outside].Vote(ReadCharacter(row, finder, Side::BeforeFinder, kOutside, kLimits));
        segments[outside + 1].Vote(ReadCharacter(row, finder, Side::AfterFinder, kInside, kLimits));
    }

    uint64_t value = 0;
    int checksum = 0, finderPair = 0;
    for (const int first : {0, 2})
    {
        const Reading *outside = segments[first].Winner(), *inside = segments[first + 1].Winner();
        if (!outside || !inside || outside->finder != inside->finder)
            return {};
        value = value * kHalfValues + outside->value * kInsideValues + inside->value;
        checksum +=
            WeightedSum(outside->widths, 8 * first, kModulus) + WeightedSum(inside->widths, 8 * (first + 1), kModulus);
        finderPair = finderPair * static_cast<int>(std::size(kFinders)) + outside->finder;
    }
    if (FinderPairOf(checksum % kModulus) != finderPair || value >= 2 * kLinkage)
        return {};
    return ItemNumberField(Digits(value % kLinkage, 13));
}

} // namespace Veltrane::Ambrix::BarCodes::DataBar
