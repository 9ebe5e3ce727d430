#pragma once

#include "core/engine/Checks.h"

#include <new>

namespace Veltrane::Ambrix
{

/// Runs a step whose memory grows with the caller's pixels, runs or elements, and tells memory running out as the
/// library's own error, so that no std::bad_alloc leaves a public call.
template <class Step>
decltype(auto) TellingMemoryOut(Step&& step)
{
    try
    {
        return step();
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
}

} // namespace Veltrane::Ambrix
