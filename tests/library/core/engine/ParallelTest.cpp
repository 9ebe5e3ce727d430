#include "core/engine/Parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Veltrane::Ambrix;

TEST(ParallelFor, CoversEachItemOnceAndUsesOtherThreadsOnlyForLargeWork)
{
    struct Case
    {
        size_t count, grain;
        bool mayShare;
    };
    for (const Case test :
         {Case{0, 4, false}, {1, 4, false}, {7, 4, false}, {1000, 1, true}, {1001, 100, true}, {100'003, 4096, true}})
    {
        std::vector<std::atomic<int>> visits(test.count);
        std::atomic<bool> elsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        ParallelFor(test.count, test.grain, [&](size_t begin, size_t end) {
            EXPECT_LT(begin, end);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            for (size_t item = begin; item < end; ++item)
                ++visits[item];
        });
        EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](const auto& count) { return count == 1; }))
            << test.count << " items";
        if (!test.mayShare)
        {
            EXPECT_FALSE(elsewhere) << test.count << " items stay on the caller";
        }
    }
}

TEST(ParallelFor, ThrowsTheFirstFailureAfterAllRangesHaveRun)
{
    std::atomic<size_t> done = 0, firstFailing = SIZE_MAX;
    try
    {
        ParallelFor(64, 8, [&](size_t begin, size_t end) {
            done += end - begin;
            if (begin == 0)
                return;
            for (size_t known = firstFailing; begin < known && !firstFailing.compare_exchange_weak(known, begin);)
                ;
            throw std::runtime_error("from " + std::to_string(begin));
        });
        EXPECT_EQ(firstFailing, SIZE_MAX) << "nothing thrown";
    }
    catch (const std::runtime_error& failure)
    {
        // Whichever thread ended first.
        EXPECT_EQ(failure.what(), "from " + std::to_string(firstFailing));
    }
    EXPECT_EQ(done, 64u);
}
