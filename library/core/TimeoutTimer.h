#pragma once

#include <chrono>
#include <cstdint>

namespace Veltrane::Ambrix
{

/// The start of an operation that has a time limit. A copy measures from the same start.
class TimeoutTimer
{
public:
    /// The limit that never runs out.
    static constexpr uint32_t kNoLimit = 0xFFFFFFFF;

    /// Starts again from now. A new timer starts when it is made.
    void Start() { m_start = std::chrono::steady_clock::now(); }

    /// Returns the microseconds since the start, or 0 with kNoLimit. Throws EError_TimeoutReached from the limit on.
    uint32_t Check(uint32_t limitInMicroseconds) const;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace Veltrane::Ambrix
