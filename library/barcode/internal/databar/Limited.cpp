#include "barcode/internal/databar/Characters.h"
#include "barcode/internal/databar/DataBar.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Veltrane::Ambrix::BarCodes::DataBar
{
namespace
{

/// A symbol has three parts of that many elements: the left character, the check pattern and the right character.
constexpr int kPartElements = 14, kElements = 3 * kPartElements;
constexpr int kCheckModules = 18;

constexpr Group kGroups[] = {{17, 6, 0, 28},         {13, 5, 183064, 728}, {9, 3, 820064, 6454},  {15, 5, 1000776, 203},
                             {11, 4, 1491021, 2408}, {19, 8, 1979845, 1},  {7, 1, 1996939, 16632}};
constexpr CharacterKind kCharacter{.modules = 26, .oddHasNarrow = false, .oddIsMinor = false, .groups = kGroups};
constexpr uint64_t kCharacterValues = 2013571, kLinkage = 2015133531096;

/// In the order of their values.
constexpr std::array<std::string_view, 89> kCheckPatterns = {
    "11111111113311", "11111111123211", "11111111133111", "11111112113211", "11111112123111", "11111113113111",
    "11111211113211", "11111211123111", "11111212113111", "11111311113111", "11121111113211", "11121111123111",
    "11121112113111", "11121211113111", "11131111113111", "12111111113211", "12111111123111", "12111112113111",
    "12111211113111", "12121111113111", "13111111113111", "11111111212311", "11111111222211", "11111111232111",
    "11111112212211", "11111112222111", "11111113212111", "11111211212211", "11111211222111", "11111212212111",
    "11111311212111", "11121111212211", "11121111222111", "11121112212111", "11121211212111", "11131111212111",
    "12111111212211", "12111111222111", "12111112212111", "12111211212111", "12121111212111", "13111111212111",
    "11111111311311", "11111111321211", "11111112311211", "11121111311211", "12111111311211", "11111121112311",
    "11111121122211", "11111121132111", "11111122112211", "11121121112211", "11121121122111", "11121122112111",
    "11121221112111", "11131121112111", "12111121112211", "12111121122111", "12121121112111", "11112111112311",
    "11112111122211", "11112111132111", "11112112112211", "11112112122111", "11112211112211", "12112111112211",
    "12112111122111", "12112112112111", "12112211112111", "12122111112111", "13112111112111", "11211111112311",
    "11211111122211", "11211111132111", "11211112112211", "11211112122111", "11211113112111", "11211211112211",
    "11211211122111", "11221111112211", "21111111122211", "21111111132111", "21111112112211", "21111112122111",
    "21111113112111", "21111211122111", "21111212112111", "21121111122111", "21111111221211"};

using Widths = std::array<int, kElements>;

std::optional<Widths> MeasureHundredths(Row elements)
{
    std::array<int, kElements + 1> edges{};
    std::partial_sum(elements.begin(), elements.end(), edges.begin() + 1);
    const auto part = [&](int index, int modules) {
        const int start = edges[index * kPartElements], end = edges[(index + 1) * kPartElements];
        return Scale::Span{start + end, end - start, modules};
    };
    const Scale::Span left = part(0, kCharacter.modules), check = part(1, kCheckModules),
                      right = part(2, kCharacter.modules);
    if (left.width == 0 || right.width == 0 ||
        std::abs(check.width * Scale(left, right).At(check.position) - kCheckModules) >= 1.5)
        return {};

    Widths hundredths;
    for (int i = 0; i < kElements; ++i)
        hundredths[i] = Scale(check, 2 * edges[i] < check.position ? left : right).Hundredths(edges[i], elements[i]);
    return hundredths;
}

/// The check pattern ends with a bar of one module, and each pair sum gives the next element from there.
Widths WholeModules(const Widths& hundredths)
{
    constexpr int kKnown = 2 * kPartElements - 1;
    Widths widths;
    const auto follow = [&](int from, int to) {
        widths[to] = std::max(PairModules(hundredths[from], hundredths[to]) - widths[from], 1);
    };
    widths[kKnown] = 1;
    for (int i = kKnown; i > 0; --i)
        follow(i, i - 1);
    for (int i = kKnown; i + 1 < kElements; ++i)
        follow(i, i + 1);
    return widths;
}

std::optional<std::string> DecodeAt(Row elements)
{
    const std::optional<Widths> hundredths = MeasureHundredths(elements);
    if (!hundredths)
        return {};
    const Widths widths = WholeModules(*hundredths);
    const Row left = Row(widths).first(kPartElements), right = Row(widths).last(kPartElements);

    constexpr int kModulus = kCheckPatterns.size();
    const int checksum = (WeightedSum(left, 0, kModulus) + WeightedSum(right, kPartElements, kModulus)) % kModulus;
    if (!std::ranges::equal(Row(widths).subspan(kPartElements, kPartElements), kCheckPatterns[checksum],
                            [](int width, char digit) { return width == digit - '0'; }))
        return {};

    const std::optional<int> high = CharacterValue(kCharacter, left), low = CharacterValue(kCharacter, right);
    if (!high || !low)
        return {};
    const uint64_t value = *high * kCharacterValues + *low;
    return ItemNumberField(Digits(value >= kLinkage ? value - kLinkage : value, 13));
}

} // namespace

/// The left character begins with a space.
std::optional<std::string> DecodeLimited(Row row)
{
    for (size_t first = 0; first + kElements <= row.size(); first += 2)
        if (std::optional<std::string> text = DecodeAt(row.subspan(first, kElements)))
            return text;
    return {};
}

} // namespace Veltrane::Ambrix::BarCodes::DataBar
