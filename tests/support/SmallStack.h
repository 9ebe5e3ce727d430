#pragma once

#include <cstddef>
#include <functional>

namespace Veltrane::Testing
{

/// Runs a call on a thread whose stack holds only so many bytes, and waits for it; what it throws is thrown here. A
/// walk that recurses once for each level of a chain overflows it, where the main thread's 8 MB may hold tens of
/// thousands of levels.
void RunOnSmallStack(size_t stackBytes, const std::function<void()>& call);

} // namespace Veltrane::Testing
