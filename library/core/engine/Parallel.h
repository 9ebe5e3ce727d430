#pragma once

#include <cstddef>
#include <functional>

namespace Veltrane::Ambrix
{

/// Runs `range(begin, end)` over [0, count) in contiguous ranges of at least `grain` items, which up to eight threads,
/// the caller among them, take in turn; returns when all have ended. The ranges must touch no shared state but what
/// each one writes alone. Work of less than two grains runs on the caller alone. If ranges throw, the first range's
/// exception in the order of the items is thrown again once every range has run.
void ParallelFor(size_t count, size_t grain, const std::function<void(size_t begin, size_t end)>& range);

} // namespace Veltrane::Ambrix
