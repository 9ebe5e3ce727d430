#pragma once

#include "predel/CleanUp.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Veltrane::Predel
{

namespace fs = std::filesystem;
using Testing::ReadFile;
using Testing::WriteFile;

const std::string kLibraries32 = "Veltrane/Ambrix 1.2/Libraries";
const std::string kLibraries64 = "Veltrane/Ambrix 1.2/Libraries64";
const std::string kTools = "Veltrane/Ambrix 1.2/Development Tools";
const std::string kEvaluation = "Veltrane/Ambrix Dava 1.2";
const std::string kAnnouncement = "Removing installations of Ambrix having the same X.Y version...\n";
const std::string kFailure = "The currently installed version could not be removed!\n\nDetails:\n";

struct FakeMessageBoxes : IMessageBoxes
{
    void ShowError(const std::string& caption, const std::string& text) override
    {
        errors.push_back(caption + "|" + text);
    }

    bool Ask(const std::string& caption, const std::string& question) override
    {
        questions.push_back(caption + "|" + question);
        return answer;
    }

    bool answer = false;
    std::vector<std::string> errors, questions;
};

/// A products file and installations whose uninstallers are shell scripts.
class Machine
{
public:
    void Register(const std::string& text) const
    {
        WriteFile(products, (fs::exists(products) ? ReadFile(products) : "") + text);
        fs::permissions(products, fs::perms(0644));
    }

    /// Installs into a folder of that name an uninstaller that logs the name and then runs the script.
    void Install(const std::string& key, const std::string& version, const std::string& name,
                 const std::string& script = "", const std::string& options = "/S") const
    {
        fs::create_directory(folder.File(name));
        WriteFile(Uninstaller(name),
                  "#!/bin/sh\nprintf %s '" + name + "' >>'" + folder.File("log") + "'\n" + script + "\n");
        fs::permissions(Uninstaller(name), fs::perms::owner_all);
        Register("[" + key + "]\nInstalledVersion=" + version + "\nUninstallCommandLine=\"" + Uninstaller(name) +
                 "\" " + options + "\nInstallDir=" + folder.File(name) + "\nUninstallerFilename=uninstall\n");
    }

    int Run(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), "Predel");
        std::ostringstream stream;
        const ExitCode code = RunCleanUp(int(arguments.size()), arguments.data(), Registry(products), boxes, stream);
        output = stream.str();
        return int(code);
    }

    int RunSilently() { return Run({"Ambrix", "1.2.2", "/lib", "/s"}); }

    /// Runs the built program in the machine's folder, without a display. The shell runs what comes before and after.
    int RunProgram(const std::string& arguments, const std::string& before = "",
                   const std::string& after = " >out 2>err")
    {
        const std::string command =
            "cd '" + folder.Path().string() + "' && " + before + ProgramCommand(arguments) + after;
        const int status = std::system(command.c_str());
        output = fs::exists(folder.File("out")) ? ReadFile(folder.File("out")) : "";
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string ProgramCommand(const std::string& arguments) const
    {
        return "env -u DISPLAY -u WAYLAND_DISPLAY GDK_BACKEND=x11 VELTRANE_PRODUCTS_FILE='" + products +
               "' '" PREDEL_PROGRAM "' " + arguments;
    }

    /// Starts the built program in the background, without a display, its output into the file of that name in the
    /// machine's folder. What prepare does in the child, such as ignoring signals, the program inherits.
    pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& out = "out",
                       const std::function<void()>& prepare = {}) const
    {
        const std::string outPath = folder.File(out);
        const pid_t program = fork();
        if (program == 0)
        {
            setenv("VELTRANE_PRODUCTS_FILE", products.c_str(), 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            const int output = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(output, STDOUT_FILENO);
            if (chdir(folder.Path().c_str()) != 0)
                _exit(126);
            if (prepare)
                prepare();
            std::vector<char*> argv = {const_cast<char*>("Predel")};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(PREDEL_PROGRAM, argv.data());
            _exit(127);
        }
        return program;
    }

    /// The exit code of a program that StartProgram started, or -1 if a signal ended it.
    static int WaitForProgram(pid_t program)
    {
        int status = 0;
        waitpid(program, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// What RunProgram runs before the program so that another user's script runs at a moment of the program's own,
    /// the first times of it.
    static std::string Interposed(const std::string& moment, const std::string& script, int times = 1)
    {
        return "LD_PRELOAD='" PREDEL_INTERPOSER "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" "
               "PREDEL_TEST_AT=" +
               moment + " PREDEL_TEST_TIMES=" + std::to_string(times) + " PREDEL_TEST_COMMAND=\"sh '" + script + "'\" ";
    }

    std::string Uninstaller(const std::string& name) const { return folder.File(name + "/uninstall"); }

    /// The names of the uninstallers that ran, in their order.
    std::string Ran() const { return fs::exists(folder.File("log")) ? ReadFile(folder.File("log")) : ""; }

    /// Those of the one-letter names whose uninstaller is still there.
    std::string Kept(std::string names) const
    {
        std::erase_if(names, [&](char name) { return !fs::exists(Uninstaller({name})); });
        return names;
    }

    std::string Recorded(const std::string& name) const
    {
        const auto key = Registry(products).OpenKey("Veltrane/Common/LastInstallError");
        return key ? ReadRegistryString(*key, name).value_or("no value") : "no record";
    }

    Testing::TemporaryFolder folder;
    std::string products = folder.File("products.ini");
    FakeMessageBoxes boxes;
    std::string output;
};

/// Polls for up to ten seconds; whether the condition came true.
inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

/// Someone else on the machine, for the cases that only root can set up.
inline uid_t Stranger()
{
    return geteuid() + 1;
}

inline bool GiveAway(const std::string& path)
{
    return geteuid() == 0 && lchown(path.c_str(), Stranger(), Stranger()) == 0;
}

} // namespace Veltrane::Predel
