// What another user on the machine, or a writer that takes no lock, can do to a run at its worst moments. Each case
// has a machine of its own. The cases that need a second user run as root, with the user nobody; elsewhere they skip
// and say why.

#include "Machine.h"

#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>

namespace Veltrane::Predel
{
namespace
{

using testing::HasSubstr;
using testing::Not;

/// The user nobody, where the tests run as root.
std::optional<passwd> SecondUser()
{
    const passwd* user = getpwnam("nobody");
    if (geteuid() != 0 || !user)
        return std::nullopt;
    return *user;
}

std::string AsSecondUser()
{
    return "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

std::string MakeScript(const Machine& machine, const std::string& name, const std::string& text)
{
    const std::string path = machine.folder.File(name);
    WriteFile(path, "#!/bin/sh\n" + text + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

TEST(Uninstallers, WhatStartsIsTheFileThatWasCheckedNotWhatItsNameStandsForLater)
{
    // Between the check and the start, another program takes the uninstaller's name: one that was missing appears, or
    // one takes the place of the program that was checked.
    for (const bool presentAtCheck : {false, true})
    {
        SCOPED_TRACE(presentAtCheck ? "replaced" : "missing");
        Machine machine;
        machine.Install(kTools, "1.2.1", "a");
        const std::string program = machine.Uninstaller("a");
        const std::string other = MakeScript(machine, "other", "printf other >>'" + machine.folder.File("log") + "'");
        if (!presentAtCheck)
            fs::remove(program);
        const std::string swap = MakeScript(machine, "swap", "mv -f '" + other + "' '" + program + "'");

        EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s", Machine::Interposed("start", swap)),
                  presentAtCheck ? 0 : 1);

        EXPECT_EQ(machine.Ran(), presentAtCheck ? "a" : "");
        if (!presentAtCheck)
        {
            EXPECT_EQ(machine.Recorded("ErrorCode"), "7");
            EXPECT_EQ(machine.Recorded("Cause"), kFailure + "LaunchAndWait failed: 2\nCommand-Line: \n\"" + program +
                                                     "\" /S _?=" + machine.folder.File("a"));
        }
    }
}

TEST(Runs, TakeNoLockThatOthersCouldHoldOrRedirect)
{
    enum class SetUp
    {
        Link,
        OpenToOthers,
        FolderOpenToOthers,
        SecondUsersLockThatTheyHold,
        SecondUserOnRootsFile,
    };
    const struct
    {
        SetUp setUp;
        const char* name;
        const char* cause;
        bool needsSecondUser = false;
    } cases[] = {
        {SetUp::Link, "a link", "products.ini.lock cannot be trusted: it is a symbolic link!"},
        {SetUp::OpenToOthers, "mode 0644",
         "products.ini.lock cannot be trusted: it must be a file of root or the "
         "current user that no one else can open (mode 0600)!"},
        {SetUp::FolderOpenToOthers, "a sticky folder that all may write", " cannot be trusted: others can write "},
        {SetUp::SecondUsersLockThatTheyHold, "the second user's, held",
         "products.ini.lock cannot be trusted: it must be a file of root or the current user", true},
        {SetUp::SecondUserOnRootsFile, "root's, for the second user", "Unable to lock ", true},
    };
    const std::optional<passwd> second = SecondUser();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        if (test.needsSecondUser && !second)
        {
            std::cout << "Skipped \"" << test.name << "\": it needs root and the user nobody\n";
            continue;
        }
        Machine machine;
        machine.Install(kTools, "1.2.1", "a");
        const std::string lock = machine.products + ".lock";
        std::string before;
        pid_t holder = 0;
        switch (test.setUp)
        {
        case SetUp::Link: fs::create_symlink(machine.folder.File("elsewhere"), lock); break;
        case SetUp::OpenToOthers:
            WriteFile(lock, "");
            fs::permissions(lock, fs::perms(0644));
            break;
        case SetUp::FolderOpenToOthers: fs::permissions(machine.folder.Path(), fs::perms(01777)); break;
        case SetUp::SecondUsersLockThatTheyHold:
            fs::permissions(machine.folder.Path(), fs::perms(0755));
            WriteFile(lock, "");
            fs::permissions(lock, fs::perms(0600));
            ASSERT_EQ(chown(lock.c_str(), second->pw_uid, second->pw_gid), 0);
            holder = fork();
            if (holder == 0)
            {
                setpgid(0, 0); // so that the holder and the command that it runs end together
                execlp("setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "flock", "-x",
                       lock.c_str(), "sleep", "20", nullptr);
                _exit(127);
            }
            ASSERT_TRUE(WaitUntil([&] { return std::system(("flock -n '" + lock + "' true").c_str()) != 0; }));
            break;
        case SetUp::SecondUserOnRootsFile:
            fs::permissions(machine.folder.Path(), fs::perms(0755));
            fs::permissions(machine.folder.File("a"), fs::perms(0755));
            fs::permissions(machine.Uninstaller("a"), fs::perms(0755));
            before = AsSecondUser();
            break;
        }

        // No wait without end: a run that waited for the other user's lock would be ended here.
        EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s", before + "timeout 20 "), 1);

        EXPECT_EQ(machine.Ran(), "");
        EXPECT_THAT(machine.output, HasSubstr(test.cause));
        EXPECT_THAT(machine.output, HasSubstr("PutErrorInRegistry()...\nThe error could not be recorded: "));
        EXPECT_THAT(ReadFile(machine.products), Not(HasSubstr("LastInstallError")));
        if (holder)
        {
            kill(-holder, SIGKILL);
            waitpid(holder, nullptr, 0);
        }
    }
}

TEST(Runs, AWaitForAnotherRunIsToldOnce)
{
    Machine machine;
    machine.Install(kTools, "1.2.1", "a");
    const std::string lockPath = machine.products + ".lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    const pid_t program = machine.StartProgram({"Ambrix", "1.2.2", "/lib", "/s"});
    const std::string waiting = "Waiting for another run that holds " + lockPath + "...\n";
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(machine.folder.File("out")) == waiting; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(machine.Ran(), "");
    close(lock);

    EXPECT_EQ(Machine::WaitForProgram(program), 0);
    const std::string out = ReadFile(machine.folder.File("out"));
    EXPECT_THAT(out, testing::StartsWith(waiting + kAnnouncement));
    EXPECT_EQ(out.find("Waiting"), out.rfind("Waiting"));
    EXPECT_EQ(machine.Ran(), "a");
}

TEST(Runs, ARunKilledWhileItsUninstallerRunsKeepsTheOthersWaiting)
{
    Machine machine;
    const std::string events = machine.folder.File("events");
    // The uninstaller leaves its key, so that the next run starts it again: after it, never beside it.
    machine.Install(kTools, "1.2.1", "a", "echo RUN >>'" + events + "'; sleep 1; echo END >>'" + events + "'");

    const pid_t first = machine.StartProgram({"Ambrix", "1.2.2", "/lib", "/s"}, "first");
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(events) == "RUN\n"; }));
    kill(first, SIGKILL);
    EXPECT_EQ(Machine::WaitForProgram(first), -1);

    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s"), 0);

    EXPECT_EQ(ReadFile(events), "RUN\nEND\nRUN\nEND\n");
    EXPECT_THAT(machine.output, testing::StartsWith("Waiting for another run that holds "));
}

TEST(Uninstallers, StartWithEverySignalAtItsDefaultAndNoneBlocked)
{
    Machine machine;
    // Read by the program that the shell becomes, not of the shell itself, which blocks signals while it forks.
    machine.Install(kTools, "1.2.1", "a",
                    "exec grep -E '^Sig(Blk|Ign)' /proc/self/status >'" + machine.folder.File("signals") + "'");

    // As a caller would leave them, the shell of a background job or a daemon's start-up.
    const pid_t program = machine.StartProgram({"Ambrix", "1.2.2", "/lib", "/s"}, "out", [] {
        for (const int signal : {SIGQUIT, SIGUSR1, SIGUSR2, SIGINT})
            std::signal(signal, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR2);
        sigaddset(&blocked, SIGALRM);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
    });

    EXPECT_EQ(Machine::WaitForProgram(program), 0);
    EXPECT_EQ(ReadFile(machine.folder.File("signals")), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

/// Makes a folder read-only while it lives: as root by a read-only bind mount, else by its mode.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(std::string path) : m_path(std::move(path))
    {
        m_mounted = geteuid() == 0 && mount(m_path.c_str(), m_path.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (m_mounted && mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            Undo();
        if (!m_mounted)
            fs::permissions(m_path, fs::perms(0555));
    }
    ~ReadOnlyFolder() { Undo(); }

    bool IsMounted() const { return m_mounted; }

    /// The reason that a deletion in it fails.
    std::string Reason() const { return m_mounted ? "Read-only file system" : "Permission denied"; }

    bool Holds() const { return m_mounted || geteuid() != 0; }

private:
    void Undo()
    {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
        else
            fs::permissions(m_path, fs::perms(0755));
        m_mounted = false;
    }

    std::string m_path;
    bool m_mounted = false;
};

TEST(Uninstallers, OneWhoseFileCannotBeDeletedEndsTheRunAsAFailure)
{
    Machine machine;
    machine.Install(kLibraries32, "1.2.1", "a");
    machine.Install(kTools, "1.2.1", "b");
    const ReadOnlyFolder readOnly(machine.folder.File("a"));
    if (!readOnly.Holds())
        GTEST_SKIP() << "root, who may delete in any folder, could not mount one read-only";

    EXPECT_EQ(machine.RunSilently(), 1);

    EXPECT_EQ(machine.Ran(), "a");
    EXPECT_THAT(machine.output, HasSubstr("/a\nUninstaller exit code = 0\nHandleException: "));
    EXPECT_EQ(machine.Recorded("ErrorCode"), "7");
    EXPECT_EQ(machine.Recorded("Cause"),
              kFailure + "Unable to delete " + machine.Uninstaller("a") + ": " + readOnly.Reason());
}

TEST(ProductsFile, OneOnAReadOnlyFileSystemIsStillReadUnderTheLock)
{
    Machine machine;
    machine.Install("Veltrane/Ambrix 1.1/Libraries", "1.1.7", "o");
    machine.Install(kTools, "1.2.2", "c");
    WriteFile(machine.products + ".lock", "");
    fs::permissions(machine.products + ".lock", fs::perms(0600));
    const ReadOnlyFolder readOnly(machine.folder.Path().string());
    if (!readOnly.IsMounted())
        GTEST_SKIP() << "only root can mount a folder read-only";

    EXPECT_EQ(machine.RunSilently(), 0);
    EXPECT_EQ(machine.output, kAnnouncement + "No installation found.\n");
}

TEST(ProductsFile, OneInAFolderThatOthersMayWriteIsNeitherReadNorWritten)
{
    // Others may put a file or a link of theirs at the name between the last look and the rename, which would replace
    // it; the sticky bit does not keep them from a free name.
    Machine machine;
    fs::permissions(machine.folder.Path(), fs::perms(01777));

    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2"), 255);

    EXPECT_THAT(machine.output, HasSubstr(machine.products + " cannot be trusted: others can write the folder " +
                                          machine.folder.Path().string() + "!"));
    EXPECT_FALSE(fs::exists(machine.products));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(ProductsFile, ALargeOneCostsLittleAndTooLargeAOneIsRefusedUnread)
{
    {
        SCOPED_TRACE("beyond the bound, all of it a hole");
        Machine machine;
        machine.Install(kTools, "1.2.1", "a");
        fs::resize_file(machine.products, (64 << 20) + 1);

        EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s"), 1);

        EXPECT_THAT(machine.output, HasSubstr(machine.products + " holds more than 64 MiB, which no products file "
                                                                 "needs: it is not read!\nPutErrorInRegistry()...\n"
                                                                 "The error could not be recorded: "));
        EXPECT_EQ(machine.Ran(), "");
    }
    if (kSanitized)
    {
        std::cout << "Skipped the memory limits: the address sanitizer reserves more than they allow\n";
        return;
    }

    // 60 MB of short lines before the installation: read once and never held as lines, it fits the limit.
    Machine machine;
    std::string lines;
    for (int line = 0; lines.size() < 60'000'000; ++line)
        lines += "k" + std::to_string(line % 10) + "=v\n";
    machine.Register("[Other]\n" + lines);
    machine.Install(kTools, "1.2.1", "a", "exit 3");
    lines.clear();

    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s", "ulimit -v 800000 && "), 3);
    EXPECT_EQ(machine.Ran(), "a");

    // A limit that the file does not fit ends with the code of a failure, and says so. The limit is what the program
    // takes before it reads anything, as it waits for the lock, and a half of the file.
    const std::string lockPath = machine.products + ".lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    const pid_t waiting = machine.StartProgram({"Ambrix", "1.2.2", "/lib", "/s"});
    ASSERT_TRUE(WaitUntil([&] { return !ReadFile(machine.folder.File("out")).empty(); }));
    const std::string status = ReadFile("/proc/" + std::to_string(waiting) + "/status");
    const long startKiB = std::stol(status.substr(status.find("VmPeak:") + 7));
    kill(waiting, SIGKILL);
    Machine::WaitForProgram(waiting);
    close(lock);

    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s", "ulimit -v " + std::to_string(startKiB + 30'000) + " && "), 1);
    EXPECT_THAT(machine.output, HasSubstr("Details:\nNot enough memory\nPutErrorInRegistry()...\n"
                                          "The error could not be recorded: not enough memory\n"));
    EXPECT_EQ(machine.Ran(), "a");
}

TEST(ProductsFile, AWriterThatTakesNoLockIsNotOverwrittenByARecord)
{
    // The writer replaces the file between its reading and the rename of the record, each time as a whole.
    const struct
    {
        const char* name;
        int times;
        bool link;
        const char* told;
    } cases[] = {
        {"three times", 3, false, "PutErrorInRegistry()...\n"},
        {"once, by a link to another file of root's", 1, true, "PutErrorInRegistry()...\n"},
        {"at every try", 20, false,
         "PutErrorInRegistry()...\nThe error could not be recorded: %products kept changing while it was written\n"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Machine machine;
        machine.Register("[Kept]\nA=1\n");
        const std::string real = machine.folder.File("real.ini"), count = machine.folder.File("count");
        const std::string writer = MakeScript(
            machine, "writer",
            "n=$(($(cat '" + count + "' 2>/dev/null || echo 0) + 1)); echo $n >'" + count + "'\n" +
                (test.link ? "cp '" + machine.products + "' '" + real + "' && printf '[Writer %s]\\n' $n >>'" + real +
                                 "' && ln -sf '" + real + "' '" + machine.products + ".new'"
                           : "cp '" + machine.products + "' '" + machine.products +
                                 ".new' && printf '[Writer %s]\\n' "
                                 "$n >>'" +
                                 machine.products + ".new'") +
                " && mv -f '" + machine.products + ".new' '" + machine.products + "'");

        EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2", Machine::Interposed("fchmod", writer, test.times)), 255);

        std::string told = test.told;
        if (const size_t at = told.find("%products"); at != told.npos)
            told.replace(at, 9, machine.products);
        EXPECT_EQ(machine.output, "Invalid command line\n" + told);
        const std::string after = ReadFile(machine.products);
        for (int n = 1; n <= test.times; ++n)
            EXPECT_THAT(after, HasSubstr("[Writer " + std::to_string(n) + "]\n"));
        EXPECT_THAT(after, testing::StartsWith("[Kept]\nA=1\n"));
        if (test.times < 20)
            EXPECT_THAT(after, HasSubstr("\nErrorCode=3\n"));
        EXPECT_EQ(fs::is_symlink(machine.products), test.link);
        std::vector<std::string> expected = {"count", "err", "out", "products.ini", "products.ini.lock", "writer"};
        if (test.link)
            expected.push_back("real.ini");
        std::ranges::sort(expected);
        EXPECT_EQ(FilesIn(machine.folder.Path()), expected);
    }
}

} // namespace
} // namespace Veltrane::Predel
