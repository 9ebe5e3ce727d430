#include "predel/Launch.h"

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

/// Starts a process that inherits no open file but the standard streams. Returns 0 or an errno.
int Spawn(std::vector<std::string>& arguments, pid_t& process)
{
    if (!arguments.front().starts_with('/'))
        return EINVAL;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions))
        return error;
    int error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!error)
        error = posix_spawn(&process, argv.front(), &actions, nullptr, argv.data(), environ);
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

    pid_t process = 0;
    if (const int error = Spawn(arguments, process))
        throw LaunchFailure("LaunchAndWait failed: ", error, commandLine);

    int status = 0;
    while (waitpid(process, &status, 0) < 0)
    {
        if (errno != EINTR)
            throw LaunchFailure("LaunchAndWait failed to retrieve exit code: ", errno, commandLine);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace Veltrane::Predel
