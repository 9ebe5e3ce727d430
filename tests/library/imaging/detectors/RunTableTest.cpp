#include "imaging/detectors/engine/RunEncoder.h"
#include "support/Images.h"

#include <gmock/gmock.h>

#include <climits>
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

// A rectangle that no image could have, or a negative size, is refused at once: (0, 0, 10, INT_MAX) reserved 8 GiB.
TEST(RunTable, RefusesARectangleThatNoImageCouldHave)
{
    const std::vector<std::tuple<int, int, int, int, EError>> cases = {
        {0, 0, -5, -5, EError_Parameter3OutOfRange},
        {0, 0, 5, -1, EError_Parameter4OutOfRange},
        {0, 0, 10, INT_MAX, EError_ImageTooLarge},
        {0, 0, INT_MAX, 10, EError_ImageTooLarge},
        {0, 0, 1, RunTable::kMostRows + 1, EError_ImageTooLarge},
        {INT_MAX - 9, 0, 10, 1, EError_Parameter1OutOfRange},
        {0, INT_MAX, 1, 1, EError_Parameter2OutOfRange},
    };
    RunTable table(0, 0, 20, 2);
    table.SetRowRuns(1, std::vector<RunSpan>{{3, 4}});
    for (const auto& sizes : cases)
    {
        const int x = std::get<0>(sizes), y = std::get<1>(sizes), width = std::get<2>(sizes),
                  height = std::get<3>(sizes);
        const EError error = std::get<4>(sizes);
        EXPECT_ERROR(RunTable(x, y, width, height), error) << x << ", " << y << " of " << width << " x " << height;
        EXPECT_ERROR(table.InitLayerRows(x, y, width, height), error);
        EXPECT_EQ(std::tuple(table.GetWidth(), table.GetHeight(), table.GetRunCount()), std::tuple(20, 2, 1u));
    }
    EXPECT_EQ(RunTable(INT_MIN, INT_MIN, INT_MAX, 1).GetWidth(), INT_MAX);
}

// Runs that are reversed, out of order, overlap or pass the columns are refused, and the row keeps its runs: a run
// from column -100 would have led the readers of grey levels 100 bytes before the row.
TEST(RunTable, RefusesRunsThatLeaveTheirColumnsOrOrder)
{
    const std::vector<std::vector<RunSpan>> cases = {
        {{5, 3}}, {{0, 2}, {2, 4}}, {{3, 4}, {0, 1}}, {{-1, 0}}, {{18, 20}}, {{INT_MIN, INT_MAX}}, {{0, 0}, {0, 0}},
    };
    RunTable table(0, 0, 20, 2);
    table.SetRowRuns(1, std::vector<RunSpan>{{3, 4}});
    for (const std::vector<RunSpan>& spans : cases)
    {
        EXPECT_ERROR(table.SetRowRuns(1, spans), EError_Parameter2OutOfRange) << spans.front().start;
        EXPECT_EQ(Listed(table.GetRuns()), (std::vector<ERun>{{3, 4, 1}}));
    }
    table.SetRowRuns(1, std::vector<RunSpan>{{0, 0}, {2, 19}});
    EXPECT_EQ(table.GetRunCount(), 2u);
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
