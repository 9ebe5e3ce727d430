#include "GridFixtures.h"
#include "support/symbols/TestEncoders.h"

#include <gtest/gtest.h>

#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

constexpr Ecc140Family kProtectedFamilies[] = {Ecc140Family::Ecc050, Ecc140Family::Ecc080, Ecc140Family::Ecc100,
                                               Ecc140Family::Ecc140};

} // namespace

TEST(Ecc140, ReadsAKnownSymbolAlsoWithAnyOneModuleFlipped)
{
    const DecodedGrid clean(KnownEcc050Symbol());
    EXPECT_EQ(clean.text, "AB12-X");
    EXPECT_EQ(clean.decoder.Family(), EFamily_ECC050);
    EXPECT_EQ(clean.decoder.CorrectedModules(), 0);
    EXPECT_EQ(clean.decoder.UnusedErrorCorrection(), 1);
    EXPECT_EQ(EncodeEcc140(Ecc140Message("AB12-X", Ecc140Format::Base41), Ecc140Family::Ecc050, 13),
              KnownEcc050Symbol());

    for (int row = 1; row < 12; ++row)
        for (int column = 1; column < 12; ++column)
        {
            ModulePattern seen = KnownEcc050Symbol();
            seen.Flip(column, row);
            EXPECT_EQ(DecodedGrid(seen).text, "AB12-X") << column << ", " << row;
        }
}

TEST(Ecc140, ReadsEveryFamilyInEverySize)
{
    constexpr int kSmallestSides[] = {9, 11, 13, 13, 17};
    for (int family = EFamily_ECC000; family <= EFamily_ECC140; ++family)
        for (int side = kSmallestSides[family]; side <= 49; side += 2)
        {
            const std::string text =
                std::string("9876543210 0123456789").substr(0, 1 + (side - kSmallestSides[family]) / 2);
            const DecodedGrid read(
                EncodeEcc140(Ecc140Message(text, Ecc140Format::Base11), static_cast<Ecc140Family>(family), side));
            EXPECT_EQ(read.text, text) << family << ", " << side;
            EXPECT_EQ(read.decoder.Family(), family);
            EXPECT_EQ(read.decoder.CorrectedModules(), 0);
            EXPECT_EQ(read.decoder.UnusedErrorCorrection(), 1);
        }
}

TEST(Ecc140, ReadsEveryFormatWithEveryLengthOfItsLastGroup)
{
    const std::pair<Ecc140Format, std::string> cases[] = {
        {Ecc140Format::Base11, "999999 012345"}, {Ecc140Format::Base27, "ZZZZZ ABCDEF"},
        {Ecc140Format::Base41, "////AZ 09.,-"},  {Ecc140Format::Base37, "9999AZ 0123"},
        {Ecc140Format::Ascii7, "\177a\001"},     {Ecc140Format::Ascii8, std::string("\xFF\0\x80z", 4)}};
    for (const auto& [format, characters] : cases)
        for (std::size_t length = 1; length <= characters.size(); ++length)
        {
            const std::string text = characters.substr(0, length);
            EXPECT_EQ(DecodedGrid(EncodeEcc140(Ecc140Message(text, format), Ecc140Family::Ecc000, 15)).text, text);
        }
}

TEST(Ecc140, CorrectsAndMarksScatteredErrors)
{
    constexpr int kSide = 33;
    constexpr float kCapacities[] = {236 / 2.f, 314 / 2.f, 471 / 2.f, 236 * 3 / 2.f}; // from the 942 coded bits
    const std::string text = "THE QUICK BROWN FOX JUMPS";
    for (int i = 0; i < 4; ++i)
    {
        const ModulePattern printed =
            EncodeEcc140(Ecc140Message(text, Ecc140Format::Base27), kProtectedFamilies[i], kSide);
        ModulePattern seen = printed;
        const int errors = 3 * (i + 1);
        for (int k = 0; k < errors; ++k)
            seen.Flip(2 + 7 * k % 29, 2 + 11 * k % 29);

        const DecodedGrid read(seen);
        EXPECT_EQ(read.text, text) << i;
        EXPECT_EQ(read.Corrected(), printed);
        EXPECT_EQ(read.decoder.CorrectedModules(), errors);
        EXPECT_FLOAT_EQ(read.decoder.UnusedErrorCorrection(), 1 - errors / kCapacities[i]);
    }
}

TEST(Ecc140, NamesWhatIsWrongWithAMessage)
{
    const std::string good = Ecc140Message("AB", Ecc140Format::Ascii8);
    const std::pair<std::string, EError> cases[] = {
        {Bits(6, 5) + good.substr(5), EError_UnknownFormatId},
        {good.substr(0, 30) + Bits(0x4343, 16), EError_InvalidCrc},
        {good.substr(0, 21) + Bits(511, 9) + good.substr(30), EError_UncorrectableErrors}};
    for (const auto& [message, error] : cases)
        for (const Ecc140Family family : {Ecc140Family::Ecc000, Ecc140Family::Ecc100})
        {
            const DecodedGrid read(EncodeEcc140(message, family, 17));
            EXPECT_EQ(read.error, error);
            EXPECT_EQ(read.text, "");
        }
}

TEST(Ecc140, ReadsNothingFromRandomGrids)
{
    std::mt19937 random;
    std::map<EError, int> outcomes;
    for (int trial = 0; trial < 600; ++trial)
    {
        const int side = 9 + 2 * (trial % 21);
        ModulePattern pattern(side, side);
        for (int cell = 0; cell < side * side; ++cell)
            pattern.Set(cell % side, cell / side, random() % 2);
        ++outcomes[DecodedGrid(pattern).error];
    }
    EXPECT_EQ(outcomes[EError_Ok], 0);
    EXPECT_GT(outcomes[EError_UnknownEccFamily], 300);
    EXPECT_GT(outcomes[EError_UncorrectableErrors], 0);
}
