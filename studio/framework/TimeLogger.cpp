#include "framework/TimeLogger.h"

#include "core/Zarn.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

constexpr int kMicrosecondsPerSecond = 1000000;

TimeLogger::Display& CurrentDisplay()
{
    static TimeLogger::Display display;
    return display;
}

} // namespace

void TimeLogger::SetDisplay(Display display)
{
    CurrentDisplay() = std::move(display);
}

TimeLogger::TimeLogger(std::string label) : m_label(std::move(label))
{
    Ambrix::Zarn::StartTiming();
}

TimeLogger::~TimeLogger()
{
    const auto elapsed = Ambrix::Zarn::StopTiming(kMicrosecondsPerSecond);
    if (CurrentDisplay())
        CurrentDisplay()(m_label, static_cast<int>(elapsed));
}

} // namespace Veltrane::AbxVeraZizovi
