#pragma once

#include <functional>
#include <string>

namespace Veltrane::TalvekStudio
{

/// Runs a step of a tool that may take longer than a blink, such as a read of a large image without a symbol: the
/// wait cursor shows and the status bar says what is being done until it ends, and the windows repaint meanwhile.
/// The step runs on a thread of its own with the caller's angle unit, while this thread handles the paint and size
/// events, and no input, of every window; it must touch nothing of the windows. A close that the window system asks for
/// meanwhile waits at LongStepGate for the step to end. What it throws is thrown here once it
/// has ended. Without a running studio and its event loop, as in a test of a handler alone, it simply runs.
void RunLongStep(const std::string& doing, const std::function<void()>& step);

} // namespace Veltrane::TalvekStudio
