#include "support/SmallStack.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>

namespace Veltrane::Testing
{
namespace
{

struct Job
{
    const std::function<void()>* call;
    std::exception_ptr failure;
};

void* RunJob(void* argument)
{
    auto& job = *static_cast<Job*>(argument);
    try
    {
        (*job.call)();
    }
    catch (...)
    {
        job.failure = std::current_exception();
    }
    return nullptr;
}

} // namespace

void RunOnSmallStack(size_t stackBytes, const std::function<void()>& call)
{
    Job job{&call, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    const int started = pthread_create(&thread, &attributes, &RunJob, &job);
    pthread_attr_destroy(&attributes);
    if (started != 0)
        throw std::runtime_error("no thread could be started");
    pthread_join(thread, nullptr);
    if (job.failure)
        std::rethrow_exception(job.failure);
}

} // namespace Veltrane::Testing
