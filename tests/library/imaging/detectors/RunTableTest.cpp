#include "imaging/detectors/engine/RunEncoder.h"
#include "support/Images.h"

#include <gmock/gmock.h>

#include <random>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

std::vector<ERun> Listed(std::span<const ERun> runs)
{
    return {runs.begin(), runs.end()};
}

TEST(RunTable, KeepsRasterOrderWhenRowsAreSetInAnyOrder)
{
    RunTable table(0, -2, 20, 6);
    table.SetRowRuns(2, std::vector<RunSpan>{{5, 5}});
    table.SetRowRuns(-2, std::vector<RunSpan>{{0, 1}, {3, 4}, {9, 19}});
    table.SetRowRuns(0, std::vector<RunSpan>{{1, 2}, {7, 8}});
    table.SetRowRuns(-2, std::vector<RunSpan>{{6, 7}});
    EXPECT_EQ(Listed(table.GetRuns()), (std::vector<ERun>{{6, 7, -2}, {1, 2, 0}, {7, 8, 0}, {5, 5, 2}}));

    table.SetRowRuns(0, {});
    EXPECT_EQ(table.GetRunCount(), 2u);
    EXPECT_EQ(Listed(table.GetRowRuns(2)), (std::vector<ERun>{{5, 5, 2}}));
    for (const int row : {-3, -1, 0, 3, 4})
        EXPECT_TRUE(table.GetRowRuns(row).empty()) << row;
    EXPECT_ERROR(table.SetRowRuns(4, {}), EError_ImageProcessingFailed);
}

TEST(RunEncoder, FindsTheMaximalRunsOfItsLevel)
{
    for (const int width : {1, 16, 64, 83, 150})
    {
        // A full row, an empty one, one that alternates, and random ones.
        std::mt19937 random(width);
        const EImageBW8 band = MakeImage(width, 6, [&](int x, int y) {
            return y == 0 || (y == 2 && x % 2 == 0) || (y > 2 && random() % 4 != 0) ? 7 : 8;
        });
        std::vector<ERun> expected;
        for (int y = 0; y < band.GetHeight(); ++y)
            for (int x = 0; x < width; ++x)
                if (band.GetPixel(x, y).Value == 7 && x > 0 && band.GetPixel(x - 1, y).Value == 7)
                    expected.back().end = x;
                else if (band.GetPixel(x, y).Value == 7)
                    expected.push_back({x, x, y + 2});

        RunTable table(0, 0, width, 8);
        ForEachInstructionSet([&] {
            RunEncoder(7, 2).EncodeRows(table, band);
            EXPECT_EQ(Listed(table.GetRuns()), expected) << width;
        });
        EXPECT_ERROR(RunEncoder(8, 3).EncodeRows(table, band), EError_ImageProcessingFailed);
        EXPECT_EQ(Listed(table.GetRuns()), expected);
    }
}

} // namespace
} // namespace Veltrane::Testing
