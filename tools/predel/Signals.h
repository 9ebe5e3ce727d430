#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

namespace Veltrane::Predel
{

/// Keeps signals from cutting a run short: a reader that leaves (SIGPIPE) or a file-size limit (SIGXFSZ) fails the
/// write alone, and SIGTERM, SIGINT and SIGHUP are passed on to the uninstaller that runs and stop the run before the
/// next step. A SIGCHLD that the caller ignored is heard again, since the exit codes of the uninstallers would be lost.
/// For the program, not for a caller that keeps handlers of its own.
void GuardRunAgainstSignals();

/// Throws an Exception if a signal has asked the run to stop; the text names it, then what was about to happen.
void ThrowIfStopRequested(const std::string& nextStep);

/// Holds back every signal for its life, so that an uninstaller can be started and made known to the guard in one
/// step, and no handler of ours runs in it before it has set them all to their defaults.
class SignalsHeld
{
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_before;
};

/// The uninstaller that a request to stop is passed on to; 0 for none.
void SetRunningUninstaller(pid_t process);

} // namespace Veltrane::Predel
