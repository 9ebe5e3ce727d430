#pragma once

#include "core/EBaseROI.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace Veltrane::Testing
{

/// Compiles a recorded C++ script against the library and runs it, which takes about a second:
///
///     const Replay replay(script.GetText(), "Keep(destination); Print(matcher1.GetNumPositions());");
///     ASSERT_TRUE(replay.Succeeded());
///     EXPECT_TRUE(replay.KeptImageIs(0, shownImage));
///     EXPECT_EQ(replay.Numbers(), std::vector<double>{3});
class Replay
{
public:
    /// `statements` run after the script and see its variables. `Keep` takes an image or an ROI, and `Print` any
    /// number of numbers and texts, each of which becomes a line of the output.
    explicit Replay(const std::string& script, const std::string& statements = {});

    /// Fails, with the program and the messages, unless it compiled and ended without an exception.
    testing::AssertionResult Succeeded() const;

    const std::string& Output() const { return m_output; }
    /// The printed numbers. A float reads back exactly.
    std::vector<double> Numbers() const;
    /// Compares type, size and pixels of what the first, second ... `Keep` was given.
    testing::AssertionResult KeptImageIs(int index, const Ambrix::EBaseROI& expected) const;

private:
    TemporaryFolder m_folder;
    std::string m_output;
    std::string m_failure;
};

/// Checks the syntax of a recorded C# script.
testing::AssertionResult ParsesAsCSharp(const std::string& script);

} // namespace Veltrane::Testing
