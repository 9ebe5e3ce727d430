#include "core/TimeoutTimer.h"

#include "core/EException.h"

namespace Veltrane::Ambrix
{

uint32_t TimeoutTimer::Check(uint32_t limitInMicroseconds) const
{
    if (limitInMicroseconds == kNoLimit)
        return 0;

    const auto elapsed = (std::chrono::steady_clock::now() - m_start) / std::chrono::microseconds(1);
    if (elapsed >= limitInMicroseconds)
        throw EException(EError_TimeoutReached);
    return static_cast<uint32_t>(elapsed);
}

} // namespace Veltrane::Ambrix
