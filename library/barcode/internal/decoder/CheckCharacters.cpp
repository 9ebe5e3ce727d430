#include "barcode/internal/decoder/CheckCharacters.h"

#include <limits>
#include <numeric>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

using Values = std::span<const int64_t>;

constexpr int64_t kUnbounded = std::numeric_limits<int64_t>::max();

/// The characters in the order of their values. Empty where a character is its own value.
std::string_view AlphabetOf(ESymbologies id)
{
    switch (id)
    {
    case ESymbologies_Code128:
    case ESymbologies_Ean128:
    case ESymbologies_Telepen: return "";
    case ESymbologies_Codabar: return "0123456789-$:/.+";
    case ESymbologies_Bc412: return "0R9GLVHA8EZ4NTS1J2Q6C7DYKBUIX3FWP5M";
    case ESymbologies_Code11: return "0123456789-";
    case ESymbologies_Code13: return "0123456789-:<*";
    case ESymbologies_Code39:
    case EESymbologies_Code39Extended:
    case EESymbologies_Code39Reduced:
    case ESymbologies_Code93:
    case EESymbologies_Code93Extended: return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%\xA4\xA5\xAF\xAB";
    default: return "0123456789";
    }
}

/// A character that has no value counts as -1.
std::vector<int64_t> ValuesOf(ESymbologies id, std::string_view characters)
{
    const std::string_view alphabet = AlphabetOf(id);
    std::vector<int64_t> values;
    for (const char character : characters)
        values.push_back(alphabet.empty() ? static_cast<uint8_t>(character)
                                          : static_cast<int64_t>(alphabet.find(character)));
    return values;
}

int64_t Modulo(int64_t value, int modulus)
{
    return (value % modulus + modulus) % modulus;
}

Values WithoutLast(Values values)
{
    return values.first(values.size() - 1);
}

int64_t Sum(Values values)
{
    return std::accumulate(values.begin(), values.end(), int64_t{0});
}

int64_t AlternateSum(Values values, int firstWeight, int secondWeight)
{
    int64_t sum = 0;
    for (size_t i = 0; i < values.size(); ++i)
        sum += values[i] * (i % 2 == 0 ? firstWeight : secondWeight);
    return sum;
}

/// The weights 3 and 1, from the right.
int64_t Gs1Sum(Values values)
{
    return values.size() % 2 == 1 ? AlternateSum(values, 3, 1) : AlternateSum(values, 1, 3);
}

/// The weights count up, and start again after the highest.
template <class Iterator>
int64_t WeightedSum(Iterator begin, Iterator end, int64_t lowest, int64_t highest)
{
    int64_t sum = 0;
    for (int64_t weight = lowest; begin != end; ++begin, weight = weight == highest ? lowest : weight + 1)
        sum += *begin * weight;
    return sum;
}

/// Luhn's sum: every second value, from the given one on, counts with the digits of its double.
int64_t DoublingSum(Values values, size_t firstDoubled = 1)
{
    int64_t sum = Sum(values);
    for (size_t i = firstDoubled; i < values.size(); i += 2)
        sum += values[i] > 4 ? values[i] - 9 : values[i];
    return sum;
}

bool EndsWithWeightedCheck(Values values, int64_t highestWeight, int modulus)
{
    const Values data = WithoutLast(values);
    return Modulo(WeightedSum(data.rbegin(), data.rend(), 1, highestWeight), modulus) == values.back();
}

bool EndsWithMsiCheck(Values values)
{
    return Modulo(-DoublingSum(WithoutLast(values), values.size() % 2), 10) == values.back();
}

CheckResult CheckMsi(Values values)
{
    if (EndsWithMsiCheck(values))
        return {true, 1};
    return {EndsWithMsiCheck(WithoutLast(values)) && EndsWithWeightedCheck(values, kUnbounded, 11), 2};
}

CheckResult CheckCode11(Values values)
{
    if (EndsWithWeightedCheck(values, 10, 11))
        return {true, 1};
    return {EndsWithWeightedCheck(WithoutLast(values), 10, 11) && EndsWithWeightedCheck(values, 9, 11), 2};
}

/// The rules of the symbologies that have one check character.
bool HasRightCheck(ESymbologies id, Values values, const Frame& frame)
{
    constexpr int kFirstCodabarLetter = 16, kFirstStart128 = 103;
    const Values data = WithoutLast(values);
    const auto is = [&](int64_t sum, int modulus) { return Modulo(sum, modulus) == values.back(); };
    const auto isLeftWeighted = [&] { return is(-AlternateSum(data, 3, 1), 10) || is(-DoublingSum(data), 10); };
    switch (id)
    {
    case ESymbologies_Codabar: return is(-(Sum(data) + 2 * kFirstCodabarLetter + frame.start + frame.stop), 16);
    case ESymbologies_Code128:
    case ESymbologies_Ean128:
        return is(kFirstStart128 + frame.start + WeightedSum(data.begin(), data.end(), 1, kUnbounded), 103);
    case ESymbologies_Code25Interleaved:
    case ESymbologies_Code25Datalogic:
    case ESymbologies_Code25Matrix:
    case ESymbologies_Code25Compressed:
    case ESymbologies_Code25Inverted: return is(-Gs1Sum(data), 10) || isLeftWeighted();
    case ESymbologies_CodeBcdMatrix: return isLeftWeighted();
    case ESymbologies_Code25Industry:
    case ESymbologies_Code25Iata: return is(-Gs1Sum(data), 10) || is(-AlternateSum(data, 1, 3), 10);
    case ESymbologies_Bc412: return Modulo(17 * (AlternateSum(values, 1, 2) - 2 * values[1]), 35) == values[1];
    case ESymbologies_Code39:
    case EESymbologies_Code39Extended: return is(Sum(data), 43);
    case EESymbologies_Code39Reduced: return is(Sum(data), 36);
    case ESymbologies_Code32: return is(DoublingSum(data), 10);
    case ESymbologies_Code13: return is(-AlternateSum(data, 1, 2), 13);
    case ESymbologies_CodeCip: return is(WeightedSum(data.begin(), data.end(), 2, 7), 11);
    case ESymbologies_IbmDeltaDistanceA: return is(-DoublingSum(data), 10);
    case ESymbologies_Telepen: return is(-Sum(data), 127);
    default: return is(-Gs1Sum(data), 10);
    }
}

bool HasNoCheck(ESymbologies id)
{
    return id == ESymbologies_AdsAnker || id == ESymbologies_Plessey || id == ESymbologies_CodeStk ||
           id == ESymbologies_UpcE;
}

} // namespace

CheckResult VerifyCheckCharacters(ESymbologies id, std::string_view characters, const Frame& frame)
{
    if (HasNoCheck(id))
        return {};

    // A check needs something to cover. In these that may be the start character alone.
    const bool coversStart = id == ESymbologies_Codabar || id == ESymbologies_Code128 || id == ESymbologies_Ean128;
    if (characters.size() < (coversStart ? 1 : 2))
        return {.passed = false};

    const std::vector<int64_t> values = ValuesOf(id, characters);
    switch (id)
    {
    case ESymbologies_Msi: return CheckMsi(values);
    case ESymbologies_Code11: return CheckCode11(values);
    case ESymbologies_Code93:
    case EESymbologies_Code93Extended:
        return {EndsWithWeightedCheck(WithoutLast(values), 20, 47) && EndsWithWeightedCheck(values, 15, 47), 2};
    default: return {HasRightCheck(id, values, frame), 1};
    }
}

char Gs1CheckDigit(std::string_view digits)
{
    return static_cast<char>('0' + Modulo(-Gs1Sum(ValuesOf(ESymbologies_Ean13, digits)), 10));
}

} // namespace Veltrane::Ambrix::BarCodes
