#include "predel/Launch.h"

#include "predel/Signals.h"
#include "predel/TrustedFile.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Veltrane::Predel
{

namespace
{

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

/// Starts a process that inherits no open file but the standard streams, and every signal at its default. Returns 0
/// or an errno.
int Spawn(std::vector<std::string>& arguments, pid_t& process)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions))
        return error;
    posix_spawnattr_t attributes;
    if (const int error = posix_spawnattr_init(&attributes))
    {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }

    const sigset_t defaults = GuardedSignals();
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    int error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!error)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (!error)
        error = posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (!error)
        error = posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    if (!error)
    {
        const StopRequestsHeld held;
        error = posix_spawn(&process, argv.front(), &actions, &attributes, argv.data(), environ);
        if (!error)
            SetRunningUninstaller(process);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

Exception LaunchFailure(const char* cause, int error, const std::string& commandLine)
{
    return Exception(cause + std::to_string(error) + "\nCommand-Line: \n" + commandLine);
}

} // namespace

int LaunchAndWait(const std::string& command, const std::string& lastArgument, Reporter& reporter)
{
    const std::string commandLine = command + " " + lastArgument;
    reporter.WriteLine("LaunchAndWait(): cmdLine = " + commandLine);

    std::vector<std::string> arguments = SplitCommand(command);
    arguments.push_back(lastArgument);
    if (!arguments.front().starts_with('/'))
        throw LaunchFailure("LaunchAndWait failed: ", EINVAL, commandLine);
    // The program runs with our rights: no one else may have had a say in what it is.
    CheckTrustedProgram(arguments.front());
    ThrowIfStopRequested("starting " + commandLine);

    pid_t process = 0;
    if (const int error = Spawn(arguments, process))
        throw LaunchFailure("LaunchAndWait failed: ", error, commandLine);

    // A request to stop reaches the uninstaller, which ends as it sees fit; its code then says how.
    int status = 0;
    int waited = 0;
    while ((waited = waitpid(process, &status, 0)) < 0 && errno == EINTR)
    {
    }
    const int error = errno;
    SetRunningUninstaller(0);
    if (waited < 0)
        throw LaunchFailure("LaunchAndWait failed to retrieve exit code: ", error, commandLine);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace Veltrane::Predel
