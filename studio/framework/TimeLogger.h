#pragma once

#include <functional>
#include <string>

namespace Veltrane::AbxVeraZizovi
{

/// Times its scope and shows the result under a label, usually the name of the library call.
/// A thread has one clock: a logger inside the scope of another restarts it.
class TimeLogger
{
public:
    using Display = std::function<void(const std::string& label, int microseconds)>;

    /// Where the times go: the application plugs in its execution-time bar.
    static void SetDisplay(Display display);

    explicit TimeLogger(std::string label);
    TimeLogger(const TimeLogger&) = delete;
    TimeLogger& operator=(const TimeLogger&) = delete;
    ~TimeLogger();

private:
    std::string m_label;
};

} // namespace Veltrane::AbxVeraZizovi
