#include "core/engine/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

/// Beyond this the threads mostly wait for memory, and a busy machine gains nothing from more of them.
constexpr size_t kMostThreads = 8;

/// Each thread takes about this many ranges in turn, so that one that the system keeps waiting holds up little.
constexpr size_t kRangesPerThread = 4;

size_t ThreadCount()
{
    static const size_t count = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
    return count;
}

} // namespace

void ParallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& range)
{
    const size_t grains = count / std::max<size_t>(grain, 1), threads = std::min(ThreadCount(), grains);
    if (threads <= 1)
    {
        if (count > 0)
            range(0, count);
        return;
    }

    const size_t ranges = std::min(grains, threads * kRangesPerThread);
    std::vector<std::exception_ptr> failures(ranges);
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t index = next++; index < ranges; index = next++)
        {
            try
            {
                range(count * index / ranges, count * (index + 1) / ranges);
            }
            catch (...)
            {
                failures[index] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threads - 1);
        try
        {
            for (size_t thread = 1; thread < threads; ++thread)
                helpers.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            // Fewer threads share the ranges: the caller is always one of them.
        }
        work();
    } // the helpers join here
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace Veltrane::Ambrix
