#pragma once

#include "core/EException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Veltrane::Testing
{

/// A call that must be refused: the library's own error, a message that says what is wrong, and soon.
struct Refusal
{
    std::string call;
    std::function<void()> run;
    Ambrix::EError error;
    /// A part of the message, or nothing when the code's own text is enough.
    std::string message = {};
};

/// Runs each call, and fails for one that succeeds, throws anything but an EException, gives another code or
/// message, or takes more than a second.
inline void ExpectRefusals(const std::vector<Refusal>& refusals)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kMostTime = std::chrono::seconds(1);
    for (const Refusal& refusal : refusals)
    {
        const Clock::time_point start = Clock::now();
        try
        {
            refusal.run();
            ADD_FAILURE() << refusal.call << " was taken";
        }
        catch (const Ambrix::EException& exception)
        {
            EXPECT_EQ(exception.GetError(), refusal.error) << refusal.call << ": " << exception.What();
            EXPECT_NE(exception.What().find(refusal.message), std::string::npos)
                << refusal.call << " says \"" << exception.What() << "\"";
        }
        catch (const std::exception& exception)
        {
            ADD_FAILURE() << refusal.call << " let out \"" << exception.what() << "\"";
        }
        EXPECT_LT(Clock::now() - start, kMostTime) << refusal.call;
    }
}

} // namespace Veltrane::Testing
