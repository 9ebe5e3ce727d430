#include "barcode/internal/decoder/CharacterTables.h"

#include <bit>
#include <numeric>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

using Table = CharacterTables::Table;

constexpr std::string_view kDigits = "0123456789";

/// The patterns have one length, and a blank between them.
Table MakeTable(std::string_view values, std::string_view patterns)
{
    const size_t length = patterns.find(' ');
    Table table;
    for (size_t i = 0; i < values.size(); ++i)
        table.push_back({static_cast<uint8_t>(values[i]), std::string(patterns.substr(i * (length + 1), length))});
    return table;
}

Table MakeCode128()
{
    std::string numbers(103, 0);
    std::iota(numbers.begin(), numbers.end(), 0);
    return MakeTable(numbers, "212222 222122 222221 121223 121322 131222 122213 122312 132212 221213 "
                              "221312 231212 112232 122132 122231 113222 123122 123221 223211 221132 "
                              "221231 213212 223112 312131 311222 321122 321221 312212 322112 322211 "
                              "212123 212321 232121 111323 131123 131321 112313 132113 132311 211313 "
                              "231113 231311 112133 112331 132131 113123 113321 133121 313121 211331 "
                              "231131 213113 213311 213131 311123 311321 331121 312113 312311 332111 "
                              "314111 221411 431111 111224 111422 121124 121421 141122 141221 112214 "
                              "112412 122114 122411 142112 142211 241211 221114 413111 241112 134111 "
                              "111242 121142 121241 114212 124112 124211 411212 421112 421211 212141 "
                              "214121 412121 111143 111341 131141 114113 114311 411113 411311 113141 "
                              "114131 311141 411131");
}

/// The eight bits of a character with even parity, from the lowest, as bar and space: 1 is 11, 00 is 31, 010 is 33, and
/// a longer row of ones between zeros begins and ends with 13.
std::string TelepenPattern(unsigned character)
{
    constexpr int kBits = 8;
    const unsigned bits = character | (std::popcount(character) % 2) << (kBits - 1);
    std::string pattern;
    for (int i = 0; i < kBits; ++i)
    {
        if (bits >> i & 1)
        {
            pattern += "11";
            continue;
        }
        const int ones = std::countr_one(bits >> (i + 1));
        pattern += ones == 0 ? "31" : ones == 1 ? "33" : "13" + std::string(2 * (ones - 2), '1') + "13";
        i += ones + 1;
    }
    return pattern;
}

Table MakeTelepen()
{
    Table table;
    for (uint8_t character = 0; character < 128; ++character)
        table.push_back({character, TelepenPattern(character)});
    return table;
}

CharacterTables MakeTables()
{
    return {
        .bc412 = MakeTable("0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ",
                           "11111115 11111214 11111313 11111412 11111511 11121114 11121213 11121312 11121411 "
                           "11131113 11131212 11131311 11141112 11141211 11151111 12111114 12111213 12111312 "
                           "12111411 12121113 12121212 12121311 12131112 12131211 12141111 13111113 13111212 "
                           "13111311 13121112 13121211 13131111 14111112 14111211 14121111 15111111"),
        .bcdMatrix = MakeTable(kDigits, "11VV V111 1V11 VV11 11V1 V1V1 1VV1 111V V11V 1V1V"),
        .codabar = MakeTable("0123456789-$:/.+", "11111VV 1111VV1 111V11V VV11111 11V11V1 V1111V1 1V1111V 1V11V11 "
                                                 "1VV1111 V11V111 111VV11 11VV111 V111V1V V1V111V V1V1V11 11V1V1V"),
        .code11 = MakeTable("0123456789-", "1111V V111V 1V11V VV111 11V1V V1V11 1VV11 111VV V11V1 V1111 11V11"),
        .code128 = MakeCode128(),

        // The pattern of its 7 is not known.
        .code13 =
            MakeTable("012345689-:<*", "1V111 1111V 111V1 111VV 11V11 11V1V 11VV1 1V11V 1VV11 V111V V11V1 V1V11 VV111"),
        .code39 = MakeTable("0123456789*BCDFGHJKLMNPQRSTUVWXYZAEIO-. $/+%",
                            "111VV1V11 V11V1111V 11VV1111V V1VV11111 111VV111V V11VV1111 11VVV1111 111V11V1V "
                            "V11V11V11 11VV11V11 1V11V1V11 11V11V11V V1V11V111 1111VV11V 11V1VV111 11111VV1V "
                            "V1111VV11 1111VVV11 V111111VV 11V1111VV V1V1111V1 1111V11VV 11V1V11V1 111111VVV "
                            "V11111VV1 11V111VV1 1111V1VV1 VV111111V 1VV11111V VVV111111 1V11V111V VV11V1111 "
                            "1VV1V1111 V1111V11V V111VV111 11V11VV11 V111V11V1 1V1111V1V VV1111V11 1VV111V11 "
                            "1V1V1V111 1V1V111V1 1V111V1V1 111V1V1V1"),
        .code93 = MakeTable("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%\xA4\xAF\xAB\xA5",
                            "131112 111213 111312 111411 121113 121212 121311 111114 131211 141111 211113 211212 "
                            "211311 221112 221211 231111 112113 112212 112311 122112 132111 111123 111222 111321 "
                            "121122 131121 212112 212211 211122 211221 221121 222111 112122 112221 122121 123111 "
                            "121131 311112 311211 321111 112131 113121 211131 121221 311121 122211 312111"),
        .ean = MakeTable("0123456789\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9",
                         "3211 2221 2122 1411 1132 1231 1114 1312 1213 3112 "
                         "1123 1222 2212 1141 2311 1321 4111 2131 3121 2113"),

        // The pattern of its F is not known.
        .ibmDelta = MakeTable("0123456789ABCDE",
                              "11V111V1111 V111V111111 11V11111V11 11V1111111V V11111V1111 11V1V111111 V1111111V11 "
                              "V111111111V 1111V111V11 1111V11111V 1111V1V1111 V1V11111111 111111V111V 111111V1V11 "
                              "11111111V1V"),
        .msi = MakeTable(kDigits,
                         "12121212 12121221 12122112 12122121 12211212 12211221 12212112 12212121 21121212 21121221"),
        .plessey =
            MakeTable("0123456789ABCDEF", "12121212 21121212 12211212 21211212 12122112 21122112 12212112 21212112 "
                                          "12121221 21121221 12211221 21211221 12122121 21122121 12212121 21212121"),
        .telepen = MakeTelepen(),
        .twoOfFive = MakeTable(kDigits, "11VV1 V111V 1V11V VV111 11V1V V1V11 1VV11 111VV V11V1 1V1V1"),
        .twoOfFiveSpaced = MakeTable(kDigits, "1111V1V11 V1111111V 11V11111V V1V111111 1111V111V "
                                              "V111V1111 11V1V1111 111111V1V V11111V11 11V111V11"),
        .twoOfFiveCompressed = MakeTable(kDigits, "VV111 111VV 11V1V 11VV1 1V11V 1V1V1 1VV11 V111V V11V1 V1V11"),
    };
}

} // namespace

const CharacterTables& GetCharacterTables()
{
    static const CharacterTables tables = MakeTables();
    return tables;
}

} // namespace Veltrane::Ambrix::BarCodes
