#include "matrixcode/internal/decoder/SymbolSize.h"

#include "core/Rounding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kSmallestSide = 9;
constexpr int kNearestSizeReach = 5;
constexpr int kShortestPitch = 3; // in samples
constexpr float kPitchStep = 0.5f;

// The symbol attributes of ISO/IEC 16022, in the order of the members of SymbolSize.
// clang-format off
constexpr SymbolSize kEcc200Sizes[kLogicalSizeCount - ELogicalSize_10x10] = {
    { 10,  10, 1, 1,    3,  1,  5},
    { 12,  12, 1, 1,    5,  1,  7},
    { 14,  14, 1, 1,    8,  1, 10},
    { 16,  16, 1, 1,   12,  1, 12},
    { 18,  18, 1, 1,   18,  1, 14},
    { 20,  20, 1, 1,   22,  1, 18},
    { 22,  22, 1, 1,   30,  1, 20},
    { 24,  24, 1, 1,   36,  1, 24},
    { 26,  26, 1, 1,   44,  1, 28},
    { 32,  32, 2, 2,   62,  1, 36},
    { 36,  36, 2, 2,   86,  1, 42},
    { 40,  40, 2, 2,  114,  1, 48},
    { 44,  44, 2, 2,  144,  1, 56},
    { 48,  48, 2, 2,  174,  1, 68},
    { 52,  52, 2, 2,  204,  2, 42},
    { 64,  64, 4, 4,  280,  2, 56},
    { 72,  72, 4, 4,  368,  4, 36},
    { 80,  80, 4, 4,  456,  4, 48},
    { 88,  88, 4, 4,  576,  4, 56},
    { 96,  96, 4, 4,  696,  4, 68},
    {104, 104, 4, 4,  816,  6, 56},
    {120, 120, 6, 6, 1050,  6, 68},
    {132, 132, 6, 6, 1304,  8, 62},
    {144, 144, 6, 6, 1558, 10, 62},
    {  8,  18, 1, 1,    5,  1,  7},
    {  8,  32, 1, 2,   10,  1, 11},
    { 12,  26, 1, 1,   16,  1, 14},
    { 12,  36, 1, 2,   22,  1, 18},
    { 16,  36, 1, 2,   32,  1, 24},
    { 16,  48, 1, 2,   49,  1, 28},
};
// clang-format on

// What a text costs in the data encodations of ECC 200, in twelfths of a codeword: C40, Text and X12 pack three
// values into two codewords, EDIFACT four into three.
constexpr int kCodeword = 12;
constexpr int kTripletValue = 8;
constexpr int kEdifactValue = 9;
constexpr int kNever = INT_MAX / 4; // so that adding costs to it cannot overflow

enum Encodation
{
    kAscii,
    kC40,
    kText,
    kX12,
    kEdifact,
    kBase256,
    kEncodationCount
};

using EncodationCosts = std::array<int, kEncodationCount>;

constexpr std::string_view kMacroHeaders[] = {"[)>\03605\035", "[)>\03606\035"};
constexpr std::string_view kMacroTrailer = "\036\004";

bool IsDigit(unsigned character)
{
    return character >= '0' && character <= '9';
}
bool IsUpper(unsigned character)
{
    return character >= 'A' && character <= 'Z';
}
bool IsLower(unsigned character)
{
    return character >= 'a' && character <= 'z';
}

/// The cheapest way to write one character in an encodation; kNever where it has none.
int CharacterCost(Encodation encodation, unsigned character)
{
    switch (encodation)
    {
    case kAscii: return character < 128 ? kCodeword : 2 * kCodeword; // above 127 behind an upper shift
    case kC40:
    case kText:
        if (character >= 128) // the upper shift of the punctuation set, then the character less 128
            return 2 * kTripletValue + CharacterCost(encodation, character - 128);
        if (character == ' ' || IsDigit(character) || (encodation == kC40 ? IsUpper(character) : IsLower(character)))
            return kTripletValue;
        return 2 * kTripletValue; // a shift, then the value
    case kX12:
        return character == '\r' || character == '*' || character == '>' || character == ' ' || IsDigit(character) ||
                       IsUpper(character)
                   ? kTripletValue
                   : kNever;
    case kEdifact: return character >= 32 && character <= 94 ? kEdifactValue : kNever;
    case kBase256: return kCodeword;
    case kEncodationCount: break;
    }
    return kNever;
}

/// From ASCII into the encodation. Base 256 also needs its length, at least one codeword.
int LatchCost(Encodation encodation)
{
    return encodation == kBase256 ? 2 * kCodeword : kCodeword;
}

/// Back to ASCII. The length of a Base 256 field ends it; EDIFACT unlatches with a value.
int UnlatchCost(Encodation encodation)
{
    return encodation == kBase256 ? 0 : encodation == kEdifact ? kEdifactValue : kCodeword;
}

/// The cost of each tail of the text in ASCII alone, digits in pairs.
std::vector<int> AsciiTailCosts(std::string_view text)
{
    const auto length = text.size();
    std::vector<int> costs(length + 1, 0);
    for (auto i = length; i-- > 0;)
    {
        const auto character = static_cast<unsigned char>(text[i]);
        costs[i] = CharacterCost(kAscii, character) + costs[i + 1];
        if (i + 1 < length && IsDigit(character) && IsDigit(static_cast<unsigned char>(text[i + 1])))
            costs[i] = std::min(costs[i], kCodeword + costs[i + 2]);
    }
    return costs;
}

/// The cheapest way through all encodations, in twelfths of a codeword.
int LeastCost(std::string_view text)
{
    const auto length = text.size();
    std::vector<EncodationCosts> costs(length + 1, EncodationCosts{kNever, kNever, kNever, kNever, kNever, kNever});
    costs[0][kAscii] = 0;
    for (std::size_t i = 0; i <= length; ++i)
    {
        EncodationCosts& here = costs[i];
        for (int e = kC40; e < kEncodationCount; ++e)
            here[kAscii] = std::min(here[kAscii], here[e] + UnlatchCost(static_cast<Encodation>(e)));
        for (int e = kC40; e < kEncodationCount; ++e)
            here[e] = std::min(here[e], here[kAscii] + LatchCost(static_cast<Encodation>(e)));
        if (i == length)
            break;

        const auto character = static_cast<unsigned char>(text[i]);
        for (int e = kAscii; e < kEncodationCount; ++e)
            costs[i + 1][e] =
                std::min({costs[i + 1][e], kNever, here[e] + CharacterCost(static_cast<Encodation>(e), character)});
        if (i + 1 < length && IsDigit(character) && IsDigit(static_cast<unsigned char>(text[i + 1])))
            costs[i + 2][kAscii] = std::min(costs[i + 2][kAscii], here[kAscii] + kCodeword);
    }

    // At the end of the data the triplet encodations may leave their last codeword, and EDIFACT its last two, to ASCII
    // without an unlatch.
    int least = *std::min_element(costs[length].begin(), costs[length].end());
    const std::vector<int> asciiTails = AsciiTailCosts(text);
    for (std::size_t i = 0; i < length; ++i)
    {
        if (asciiTails[i] <= kCodeword)
            for (const Encodation e : {kC40, kText, kX12})
                least = std::min(least, costs[i][e] + asciiTails[i]);
        if (asciiTails[i] <= 2 * kCodeword)
            least = std::min(least, costs[i][kEdifact] + asciiTails[i]);
    }
    return least;
}

/// The fewest data codewords of any encoding of the text, a Macro 05 or 06 header and trailer in one codeword.
int LeastDataCodewords(std::string_view text)
{
    int cost = LeastCost(text);
    for (const std::string_view header : kMacroHeaders)
        if (text.size() >= header.size() + kMacroTrailer.size() && text.starts_with(header) &&
            text.ends_with(kMacroTrailer))
            cost = std::min(cost, kCodeword + LeastCost(text.substr(header.size(), text.size() - header.size() -
                                                                                       kMacroTrailer.size())));
    return (cost + kCodeword - 1) / kCodeword;
}

/// Where the first whole module begins: at the first three equal samples.
int TrackStart(std::span<const std::uint8_t> profile)
{
    int start = 0;
    while (start + kShortestPitch < std::ssize(profile) &&
           (profile[start] != profile[start + 1] || profile[start] != profile[start + 2]))
        ++start;
    return start;
}

/// The correlation of the profile with a square wave whose first half period begins at start.
int PitchScore(std::span<const std::uint8_t> profile, int start, float pitch)
{
    const int width = RoundToNearest(pitch);
    std::uint8_t expected = profile[start];
    int sum = 0;
    for (auto position = static_cast<float>(start); RoundToNearest(position) < std::ssize(profile) - width;
         position += pitch)
    {
        for (const std::uint8_t sample : profile.subspan(RoundToNearest(position), width))
            sum += sample == expected ? 1 : -1;
        expected ^= 1;
    }
    return std::abs(sum);
}

} // namespace

SymbolSize SizeOf(ELogicalSize size)
{
    if (size < 0 || size >= kLogicalSizeCount)
        return {};
    if (size >= ELogicalSize_10x10)
        return kEcc200Sizes[size - ELogicalSize_10x10];
    const int side = kSmallestSide + 2 * size;
    return {.rows = side, .columns = side};
}

std::optional<int> GetSymbolCapacity(ELogicalSize size)
{
    const SymbolSize symbol = SizeOf(size);
    return symbol.columns > 0 && symbol.IsEcc200() ? std::optional(symbol.dataCodewords) : std::nullopt;
}

bool FitsSymbol(ELogicalSize size, std::string_view text)
{
    const std::optional<int> capacity = GetSymbolCapacity(size);
    return !capacity || LeastDataCodewords(text) <= *capacity;
}

ELogicalSize FindLogicalSize(int columns, int rows, bool allowNearest)
{
    const double longSide = std::max(columns, rows), shortSide = std::min(columns, rows);
    ELogicalSize nearest = ELogicalSize_Unknown;
    double squaredLimit = allowNearest ? kNearestSizeReach * kNearestSizeReach + 1 : 1; // exclusive
    for (int index = 0; index < kLogicalSizeCount; ++index)
    {
        const SymbolSize size = SizeOf(static_cast<ELogicalSize>(index));
        const double across = size.columns - longSide, down = size.rows - shortSide;
        if (const double squared = across * across + down * down; squared < squaredLimit)
        {
            squaredLimit = squared;
            nearest = static_cast<ELogicalSize>(index);
        }
    }
    return nearest;
}

std::optional<int> FindSymbolSize(std::span<const std::uint8_t> profile, const std::function<void()>& checkTimeOut)
{
    const int start = TrackStart(profile);
    const float longestPitch = static_cast<float>(std::ssize(profile) - start) / kSmallestSide;
    std::optional<int> moduleCount;
    int bestScore = -1;
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): the pitches tried are the running sums of the step
    for (float pitch = kShortestPitch; pitch < longestPitch; pitch += kPitchStep)
    {
        checkTimeOut();
        if (const int score = PitchScore(profile, start, pitch); score > bestScore)
        {
            bestScore = score;
            moduleCount = RoundToNearest(static_cast<float>(profile.size()) / pitch);
        }
    }
    return moduleCount;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
