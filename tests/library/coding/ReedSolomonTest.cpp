#include "coding/internal/ReedSolomon.h"

#include "support/symbols/TestEncoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace Veltrane::Ambrix::Galois;
using Bytes = std::vector<std::uint8_t>;

namespace
{

struct Case
{
    unsigned polynomial;
    int firstRoot, length, checkCount, capacity;
};

Bytes RandomBlock(const Case& c, std::mt19937& random)
{
    Bytes block(c.length - c.checkCount);
    std::generate(block.begin(), block.end(), std::ref(random));
    const Bytes checks = Veltrane::Testing::ReedSolomonChecks(block, c.checkCount, c.polynomial, c.firstRoot);
    block.insert(block.end(), checks.begin(), checks.end());
    return block;
}

Bytes Spoil(Bytes block, int errors, std::mt19937& random)
{
    std::vector<int> positions(block.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), random);
    for (int i = 0; i < errors; ++i)
        block[positions[i]] ^= 1 + random() % 255;
    return block;
}

} // namespace

TEST(ReedSolomon, CorrectsEveryCountOfErrorsUpToTheCapacity)
{
    std::mt19937 random;
    for (const Case& c :
         {Case{0x12D, 1, 8, 5, 2}, {0x12D, 1, 255, 68, 34}, {0x11D, 0, 26, 17, 8}, {0x11D, 0, 153, 30, 15}})
    {
        const Field field(c.polynomial);
        for (int trial = 0; trial < 300; ++trial)
        {
            const int errors = trial % (c.capacity + 1);
            const Bytes sent = RandomBlock(c, random);
            Bytes received = Spoil(sent, errors, random);
            ASSERT_EQ(CorrectErrors({field, c.firstRoot, c.checkCount, c.capacity}, received), errors);
            ASSERT_EQ(received, sent);
        }
    }
}

// With only the four syndromes that two errors need, about one of these blocks in 200 would pass.
TEST(ReedSolomon, RefusesAnythingBeyondTheCapacityAndLeavesItAsItWas)
{
    constexpr Case kCase{0x11D, 0, 26, 7, 2};
    const Field field(kCase.polynomial);
    std::mt19937 random;
    for (int trial = 0; trial < 3000; ++trial)
    {
        const Bytes spoiled = Spoil(RandomBlock(kCase, random), 3 + trial % 24, random);
        Bytes received = spoiled;
        ASSERT_EQ(CorrectErrors({field, kCase.firstRoot, kCase.checkCount, kCase.capacity}, received), std::nullopt);
        ASSERT_EQ(received, spoiled);
    }
}
