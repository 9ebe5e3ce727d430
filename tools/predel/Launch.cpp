#include "predel/Launch.h"

#include "predel/Signals.h"
#include "predel/TrustedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Veltrane::Predel
{

namespace
{

Exception LaunchFailure(const char* cause, int error, const std::string& commandLine)
{
    return Exception(cause + std::to_string(error) + "\nCommand-Line: \n" + commandLine);
}

std::vector<std::string> SplitCommand(const std::string& command)
{
    std::vector<std::string> arguments;
    bool inArgument = false;
    bool inQuotes = false;
    for (const char c : command)
    {
        if (!inQuotes && (c == ' ' || c == '\t'))
        {
            inArgument = false;
            continue;
        }
        if (!inArgument)
            arguments.emplace_back();
        inArgument = true;

        if (c == '"')
            inQuotes = !inQuotes;
        else
            arguments.back() += c;
    }
    return arguments;
}

/// Where the uninstaller finds what it inherits besides the standard streams.
constexpr int kLockDescriptor = 3;
constexpr int kProgramDescriptor = 4;
constexpr int kReportDescriptor = 5; ///< Closed by a successful start; else it carries the errno.
/// The copies made for the start lie above those numbers, so that moving one into place overwrites no other.
constexpr int kFirstCopy = 10;
constexpr int kHighestSignal = 64;

/// What the kernel takes for a disposition: all zeros is SIG_DFL, with no flags and an empty mask.
struct KernelSignalAction
{
    void* handler;
    unsigned long flags;
    void* restorer;
    unsigned long mask;
};

/// The child's side of the start: calls that are safe after fork only. Every signal goes back to its default (also
/// those that our caller ignored, and the C library's own, which its sigaction refuses to touch), no signal stays
/// blocked, and the program is the open file that was checked.
[[noreturn]] void BecomeUninstaller(int program, int lock, int report, char* const* argv)
{
    const KernelSignalAction defaults = {};
    for (int signal = 1; signal <= kHighestSignal; ++signal)
        syscall(SYS_rt_sigaction, signal, &defaults, nullptr, sizeof(defaults.mask));

    if (lock < 0)
        close(kLockDescriptor);
    else
        dup2(lock, kLockDescriptor);
    dup2(program, kProgramDescriptor);
    dup3(report, kReportDescriptor, O_CLOEXEC);
    close_range(kReportDescriptor + 1, ~0U, 0);

    const unsigned long noneBlocked = 0;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &noneBlocked, nullptr, sizeof(noneBlocked));
    fexecve(kProgramDescriptor, argv, environ);

    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(kReportDescriptor, &error, sizeof(error));
    _exit(127);
}

Descriptor CopyAbove(int descriptor)
{
    return Descriptor(descriptor < 0 ? -1 : fcntl(descriptor, F_DUPFD_CLOEXEC, kFirstCopy));
}

/// Starts the program with the arguments, inheriting the standard streams and the lock, and makes it known to the
/// guard. Returns 0 or an errno.
int Start(const Descriptor& program, const FileLock& lock, std::vector<std::string>& arguments,
          const std::string& commandLine, pid_t& process)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const Descriptor programCopy = CopyAbove(program.Get());
    const Descriptor lockCopy = CopyAbove(lock.IsHeld() ? lock.Get() : -1);
    int report[2] = {-1, -1};
    if (!programCopy.IsOpen() || (lock.IsHeld() && !lockCopy.IsOpen()) || pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const Descriptor reader(report[0]);
    Descriptor writer = CopyAbove(report[1]);
    close(report[1]);
    if (!writer.IsOpen())
        return errno;

    {
        const SignalsHeld held;
        ThrowIfStopRequested("starting " + commandLine);
        process = fork();
        if (process == 0)
            BecomeUninstaller(programCopy.Get(), lockCopy.Get(), writer.Get(), argv.data());
        if (process < 0)
            return errno;
        SetRunningUninstaller(process);
    }
    writer = Descriptor();

    int error = 0;
    ssize_t count = 0;
    while ((count = read(reader.Get(), &error, sizeof(error))) < 0 && errno == EINTR)
    {
    }
    if (count != ssize_t(sizeof(error)))
        return 0;

    // The child has only to end: its id stays its own until it is reaped, so a stop passed on reaches no other.
    SetRunningUninstaller(0);
    while (waitpid(process, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return error;
}

/// The exit code, or -1 if a signal ended the process.
int WaitFor(pid_t process, const std::string& commandLine)
{
    // Waited for without reaping: until it is reaped, its id cannot go to another process, which a stop passed on
    // would reach.
    siginfo_t info = {};
    int waited = 0;
    while ((waited = waitid(P_PID, id_t(process), &info, WEXITED | WNOWAIT)) != 0 && errno == EINTR)
    {
    }
    const int error = errno;
    SetRunningUninstaller(0);
    if (waited != 0)
        throw LaunchFailure("LaunchAndWait failed to retrieve exit code: ", error, commandLine);
    while (waitpid(process, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return info.si_code == CLD_EXITED ? info.si_status : -1;
}

} // namespace

int LaunchAndWait(const std::string& command, const std::string& lastArgument, const FileLock& lock, Reporter& reporter)
{
    const std::string commandLine = command + " " + lastArgument;
    reporter.WriteLine("LaunchAndWait(): cmdLine = " + commandLine);

    std::vector<std::string> arguments = SplitCommand(command);
    arguments.push_back(lastArgument);
    if (!arguments.front().starts_with('/'))
        throw LaunchFailure("LaunchAndWait failed: ", EINVAL, commandLine);
    // The program runs with our rights: no one else may have had a say in what it is. What starts is the file that
    // was checked, open; a name looked up again could by then stand for another, put there by someone else.
    int missing = 0;
    const Descriptor program = OpenTrustedProgram(arguments.front(), missing);
    if (!program.IsOpen())
        throw LaunchFailure("LaunchAndWait failed: ", missing, commandLine);

    pid_t process = 0;
    if (const int error = Start(program, lock, arguments, commandLine, process))
        throw LaunchFailure("LaunchAndWait failed: ", error, commandLine);
    // A request to stop reaches the uninstaller, which ends as it sees fit; its code then says how.
    return WaitFor(process, commandLine);
}

} // namespace Veltrane::Predel
