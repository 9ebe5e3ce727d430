#include "framework/TimeLogger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

TEST(TimeLogger, ShowsTheTimeOfItsScopeInMicroseconds)
{
    std::string label;
    int microseconds = 0;
    TimeLogger::SetDisplay([&](const std::string& shown, int time) { label = shown, microseconds = time; });
    {
        const TimeLogger timer("ZarnImage::PixelMin");
        std::this_thread::sleep_for(std::chrono::microseconds(2500));
    }
    TimeLogger::SetDisplay({});

    EXPECT_EQ(label, "ZarnImage::PixelMin");
    EXPECT_GE(microseconds, 2500);
    EXPECT_LT(microseconds, 250000); // a busy machine, but not a unit too small
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi
