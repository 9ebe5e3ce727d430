#include "predel/Signals.h"

#include "predel/Exception.h"

#include <atomic>
#include <cstring>

namespace Veltrane::Predel
{

namespace
{

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

volatile std::sig_atomic_t g_stopSignal = 0;
std::atomic<pid_t> g_uninstaller = 0;

void OnStopRequest(int signal)
{
    g_stopSignal = signal;
    if (const pid_t uninstaller = g_uninstaller.load())
        kill(uninstaller, signal);
}

} // namespace

void GuardRunAgainstSignals()
{
    for (const int signal : kIgnoredSignals)
        std::signal(signal, SIG_IGN);
    std::signal(SIGCHLD, SIG_DFL);

    // Without SA_RESTART, so that waiting for the lock or for an uninstaller hears of the request.
    struct sigaction action = {};
    action.sa_handler = OnStopRequest;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
}

void ThrowIfStopRequested(const std::string& nextStep)
{
    if (const int signal = g_stopSignal)
        throw Exception("Stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ") before " +
                        nextStep);
}

SignalsHeld::SignalsHeld()
{
    sigset_t signals;
    sigfillset(&signals);
    sigprocmask(SIG_BLOCK, &signals, &m_before);
}

SignalsHeld::~SignalsHeld()
{
    sigprocmask(SIG_SETMASK, &m_before, nullptr);
}

void SetRunningUninstaller(pid_t process)
{
    g_uninstaller = process;
}

} // namespace Veltrane::Predel
