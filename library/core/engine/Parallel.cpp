#include "core/engine/Parallel.h"

#include <algorithm>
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

size_t ThreadCount()
{
    static const size_t count = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
    return count;
}

} // namespace

void ParallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& range)
{
    const size_t parts = std::min(ThreadCount(), count / std::max<size_t>(grain, 1));
    if (parts <= 1)
    {
        if (count > 0)
            range(0, count);
        return;
    }

    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](size_t part) {
        try
        {
            range(count * part / parts, count * (part + 1) / parts);
        }
        catch (...)
        {
            failures[part] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(parts - 1);
        for (size_t part = 1; part < parts; ++part)
        {
            try
            {
                threads.emplace_back(run, part);
            }
            catch (const std::system_error&)
            {
                run(part); // no thread to be had: the caller does this part too
            }
        }
        run(0);
    } // the threads join here
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace Veltrane::Ambrix
