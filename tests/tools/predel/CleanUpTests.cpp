#include "Machine.h"

namespace Veltrane::Predel
{
namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(Program, RemovesAllComponentsInOrderWithoutADisplay)
{
    Machine machine;
    machine.Install(kTools, "1.2.1", "c", "echo bye c");
    machine.Install(kLibraries64, "1.2.1", "b", "echo bye b");
    machine.Install(kLibraries32, "1.2.1", "a", "echo bye a");
    machine.Install(kEvaluation, "1.2.1", "e");
    machine.Install("Veltrane/Ambrix 1.1/Libraries", "1.1.7", "o");

    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s"), 0);

    std::string expected = kAnnouncement + "Found version: 1.2.1\n";
    for (const std::string name : {"a", "b", "c"})
        expected += "LaunchAndWait(): cmdLine = \"" + machine.Uninstaller(name) +
                    "\" /S _?=" + machine.folder.File(name) + "\nbye " + name + "\nUninstaller exit code = 0\n";
    EXPECT_EQ(machine.output, expected);
    EXPECT_EQ(ReadFile(machine.folder.File("err")), "");
    EXPECT_EQ(machine.Kept("abceo"), "eo");
    EXPECT_EQ(machine.Recorded("ErrorCode"), "no record");
}

TEST(Program, PassesArgumentsOnUninterpreted)
{
    Machine machine;
    const std::string name = "a b; touch x $(id)";
    machine.Install(kTools, "1.2.1", name, "printf '<%s>' \"$@\" >arguments", R"( -a  "b c"d "" $HOME 'e f\ *)");

    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /tools /s"), 0);

    EXPECT_EQ(ReadFile(machine.folder.File("arguments")),
              R"(<-a><b cd><><$HOME><'e><f\><*><_?=)" + machine.folder.File(name) + ">");
    EXPECT_FALSE(fs::exists(machine.folder.File("x")));
}

TEST(Program, PrintsAQuestionThatItCannotShowAndTakesItAsNo)
{
    Machine machine;
    machine.Install(kEvaluation, "1.2.1", "e");

    EXPECT_EQ(machine.RunProgram("'Ambrix Dava' 1.2.2 /eval"), 1);

    EXPECT_EQ(ReadFile(machine.folder.File("err")),
              "Ambrix Dava 1.2.1 found on your system.\nTo install Ambrix Dava 1.2.2, the currently installed version "
              "must be removed.\n\nDo you want to un-install Ambrix Dava 1.2.1 now?\n");
    EXPECT_EQ(machine.Ran(), "");
}

TEST(Program, RecordsTooFewArgumentsInANewFile)
{
    Machine machine;
    machine.products = machine.folder.File("veltrane/etc/products.ini");

    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2", "umask 000 && "), 255);

    EXPECT_EQ(machine.output, "Invalid command line\nPutErrorInRegistry()...\n");
    EXPECT_THAT(ReadFile(machine.products),
                testing::MatchesRegex("\\[Veltrane/Common/LastInstallError]\nErrorCode=3\n"
                                      "Cause=Invalid command-line \\(Predel\\)\\.\nSource= \n"
                                      "ErrorTime=[01][0-9]/[0-3][0-9]/[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n"));
    EXPECT_EQ(fs::status(machine.products).permissions(), fs::perms(0644));
    for (const char* folder : {"veltrane", "veltrane/etc"})
        EXPECT_EQ(fs::status(machine.folder.File(folder)).permissions(), fs::perms(0755)) << folder;
}

TEST(CommandLine, RefusesAnUnknownKindOrFlag)
{
    const std::vector<const char*> cases[] = {{"/LIB", "/s"}, {"/lib", "/x"}, {"/lib", "/force"}};
    for (const std::vector<const char*>& flags : cases)
    {
        Machine machine;
        std::vector<const char*> arguments = {"Ambrix", "1.2.2"};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        EXPECT_EQ(machine.Run(arguments), -1) << flags.back();
        EXPECT_EQ(machine.Recorded("ErrorCode"), "3");
        EXPECT_EQ(machine.Recorded("Source"), "Ambrix 1.2.2");
    }
}

TEST(CommandLine, DowngradeIsRefusedInABoxEvenWhenSilent)
{
    Machine machine;
    EXPECT_EQ(machine.Run({"Ambrix", "1.2.2", "/downgrade", "/s"}), 1);

    const std::string text = kFailure +
                             "The currently installed version cannot be removed automatically.\n\n"
                             "Please cancel the current installation and remove the installed version manually.";
    EXPECT_THAT(machine.boxes.errors, ElementsAre("Ambrix|" + text));
    EXPECT_EQ(machine.output, "HandleException: " + text + "\n");
    EXPECT_EQ(machine.Recorded("ErrorCode"), "no record");
}

TEST(Search, FindsNothingWithoutAFileOrWhenTheLastComponentIsCurrent)
{
    Machine machine;
    EXPECT_EQ(machine.RunSilently(), 0);
    EXPECT_EQ(machine.output, kAnnouncement + "No installation found.\n");

    machine.Install(kLibraries32, "1.2.1", "a");
    machine.Install(kTools, "1.2.2", "c");
    EXPECT_EQ(machine.RunSilently(), 0);
    EXPECT_EQ(machine.output, kAnnouncement + "No installation found.\n");
}

TEST(Versions, AreComparedAsNumbers)
{
    const struct
    {
        const char *installed, *incoming, *recordedCode;
    } cases[] = {
        {"1.2.10", "1.2.9", "4"},
        {"1.2.9", "1.2.10", "no record"},
        {"1.2", "1.2.1", "no record"},
        {"1.2.1", "1.2", "4"},
        {"1.2.0.0", "1.2", "7"},
        {"1.2.2", "1.2.2", "7"},
        {"", "1.2.2", "7"},
        {"1.2.beta", "1.2.1", "7"},
        {"1.2", "1.2.x", "7"},
        {"1.2.1", "", "7"},
        {"1.2.1", "x.2", "7"},
        {"1.2.1.beta", "1.2.2", "no record"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::string(test.installed) + " against " + test.incoming);
        Machine machine;
        machine.Install(kEvaluation, test.installed, "e");
        const bool removed = test.recordedCode == std::string("no record");

        EXPECT_EQ(machine.Run({"Ambrix", test.incoming, "/eval", "/s"}), removed ? 0 : 1);
        EXPECT_EQ(machine.Ran(), removed ? "e" : "");
        EXPECT_EQ(machine.Recorded("ErrorCode"), test.recordedCode);
    }
}

TEST(Versions, ANewerOneIsRemovedSilentlyOnlyByForce)
{
    Machine machine;
    machine.Install(kLibraries64, "1.2.10", "b");

    // A fifth argument other than "/force" is no force, even one that looks like it.
    EXPECT_EQ(machine.Run({"Ambrix", "1.2.9", "/lib", "/s", "/Force"}), 1);
    EXPECT_EQ(machine.output, kAnnouncement + "Found version: 1.2.10\nPutErrorInRegistry()...\nRemoval canceled.\n");
    EXPECT_EQ(machine.Recorded("Cause"),
              "A newer version is already installed. Use the force flag to update it anyway.");

    EXPECT_EQ(machine.Run({"Ambrix", "1.2.9", "/lib", "/s", "/force", "extra"}), 0);
    EXPECT_EQ(machine.Ran(), "b");
    EXPECT_THAT(machine.boxes.questions, IsEmpty());
}

TEST(Prompt, NamesWhatWasFoundAndIsObeyed)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{kLibraries32, kLibraries64, kTools}, "Ambrix Libraries and Ambrix Development Tools 1.2.3"},
        {{kLibraries32, kTools}, "Ambrix 32-bit Libraries and Ambrix Development Tools 1.2.3"},
        {{kLibraries64, kTools}, "Ambrix 64-bit Libraries and Ambrix Development Tools 1.2.3"},
        {{kLibraries32, kLibraries64}, "Ambrix Libraries 1.2.3"},
        {{kLibraries32}, "Ambrix 32-bit Libraries 1.2.3"},
        {{kLibraries64}, "Ambrix 64-bit Libraries 1.2.3"},
        {{kTools}, "Ambrix Development Tools 1.2.3"},
    };
    for (const auto& [keys, name] : cases)
    {
        Machine machine;
        std::string all;
        for (const std::string& key : keys)
        {
            all += char('a' + all.size());
            machine.Install(key, "1.2.3", {all.back()});
        }

        EXPECT_EQ(machine.Run({"Kit", "1.2.2", "/tools"}), 1);
        const std::string question = std::string("Kit|")
                                         .append(name)
                                         .append(" found on your system.\nTo install Kit 1.2.2, the currently "
                                                 "installed version must be removed.\n\nDo you want to un-install ")
                                         .append(name)
                                         .append(" now?");
        EXPECT_THAT(machine.boxes.questions, ElementsAre(question));
        EXPECT_EQ(machine.Ran(), "");

        machine.boxes.answer = true;
        EXPECT_EQ(machine.Run({"Kit", "1.2.2", "/tools"}), 0);
        EXPECT_EQ(machine.Ran(), all);
    }
}

TEST(Uninstallers, TheirCodesDecideWhatFollows)
{
    const struct
    {
        std::string first, second;
        int result;
        std::string ran, kept, printedFirst;
    } cases[] = {
        {"exit 3", "exit 0", 3, "ab", "", "3"},       {"exit 2", "exit 2", 0, "ab", "", "2"},
        {"exit 3", "exit 1", 1, "ab", "b", "3"},      {"exit 4", "exit 0", 4, "a", "b", "4"},
        {"exit 1", "exit 0", 1, "a", "ab", "1"},      {"exit 5", "exit 0", -1, "a", "ab", "255"},
        {"exit 255", "exit 0", -1, "a", "ab", "255"}, {"kill -KILL $$", "exit 0", -1, "a", "ab", "255"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.first + ", " + test.second);
        Machine machine;
        machine.Install(kLibraries32, "1.2.1", "a", test.first);
        machine.Install(kTools, "1.2.1", "b", test.second);

        EXPECT_EQ(machine.RunSilently(), test.result);
        EXPECT_EQ(machine.Ran(), test.ran);
        EXPECT_EQ(machine.Kept("ab"), test.kept);
        EXPECT_THAT(machine.output, HasSubstr("/a\nUninstaller exit code = " + test.printedFirst + "\n"));
    }

    Machine machine;
    machine.Install(kEvaluation, "1.2.1", "e", "exit 2");
    EXPECT_EQ(machine.Run({"Ambrix", "1.2.2", "/eval", "/s"}), 2);
}

TEST(Uninstallers, OneThatCannotBeStartedIsRecorded)
{
    const std::pair<std::string, std::string> cases[] = {
        {"UninstallCommandLine=/no/such/program /S",
         "LaunchAndWait failed: 2\nCommand-Line: \n/no/such/program /S _?=/d"},
        {"UninstallCommandLine=true", "LaunchAndWait failed: 22\nCommand-Line: \ntrue _?=/d"},
        {"UninstallCommandLine=", "LaunchAndWait failed: 22\nCommand-Line: \n _?=/d"},
        {";UninstallCommandLine=/bin/true", "Unable to retrieve installer registry entry!"},
        {"UninstallCommandLine=/bin/true " + std::string(502, 'x'), "Unable to retrieve installer registry entry!"},
    };
    for (const auto& [line, details] : cases)
    {
        Machine machine;
        machine.Register(std::string("[")
                             .append(kTools)
                             .append("]\nInstalledVersion=1.2.1\nInstallDir=/d\nUninstallerFilename=u\n")
                             .append(line));

        EXPECT_EQ(machine.RunSilently(), 1);
        EXPECT_EQ(machine.Recorded("ErrorCode"), "7");
        EXPECT_EQ(machine.Recorded("Cause"), kFailure + details);
        EXPECT_THAT(machine.boxes.errors, IsEmpty());
    }
}

TEST(Uninstallers, AKeyThatAnEarlierOneRemovedIsMissed)
{
    Machine machine;
    machine.Install(kLibraries32, "1.2.1", "a", "echo [Left] >'" + machine.products + "'");
    machine.Install(kTools, "1.2.1", "b");

    EXPECT_EQ(machine.RunSilently(), 1);
    EXPECT_EQ(machine.Recorded("Cause"), kFailure + "Unable to retrieve installer registry key!");
    EXPECT_THAT(ReadFile(machine.products), testing::StartsWith("[Left]\n[Veltrane/Common/"));
}

TEST(Uninstallers, ALostExitCodeIsNotTakenForSuccess)
{
    Machine machine;
    machine.Install(kTools, "1.2.1", "a");

    const auto handler = std::signal(SIGCHLD, SIG_IGN);
    EXPECT_EQ(machine.RunSilently(), 1);
    std::signal(SIGCHLD, handler);

    EXPECT_THAT(machine.output, HasSubstr("LaunchAndWait failed to retrieve exit code: 10\n"));
    EXPECT_EQ(machine.Kept("a"), "a");
}

TEST(ProductsFile, OneThatOthersCouldWriteIsNeitherObeyedNorAdopted)
{
    const uid_t stranger = geteuid() + 1;
    for (const auto& [mode, owner] : {std::pair{0646, geteuid()}, {0664, geteuid()}, {0644, stranger}})
    {
        Machine machine;
        machine.Install(kTools, "1.2.1", "a");
        const std::string before = ReadFile(machine.products);
        fs::permissions(machine.products, fs::perms(mode));
        if (chown(machine.products.c_str(), owner, getegid()) != 0)
            continue; // Only root can give a file away.

        EXPECT_EQ(machine.RunSilently(), 1);
        EXPECT_THAT(machine.output, HasSubstr("only root or the current user can write!\nPutErrorInRegistry()...\n"
                                              "The error could not be recorded: "));
        EXPECT_EQ(machine.Ran(), "");
        EXPECT_EQ(ReadFile(machine.products), before);
    }
}

TEST(ProductsFile, IsReadWhateverTheCaseSpacingAndLineEnds)
{
    Machine machine;
    machine.Register("\xEF\xBB\xBF[veltrane/AMBRIX 1.2/libraries]\r\n  installedVERSION = 1.2.7 \r\n");
    machine.RunSilently();
    EXPECT_THAT(machine.output, HasSubstr("Found version: 1.2.7\n"));

    // The record of the newer version is written in the file's own line ends.
    const std::string after = ReadFile(machine.products);
    EXPECT_THAT(after, HasSubstr("\r\n[Veltrane/Common/LastInstallError]\r\nErrorCode=4\r\n"));
    EXPECT_EQ(std::ranges::count(after, '\n'), std::ranges::count(after, '\r'));
}

TEST(ProductsFile, ARecordReplacesTheLastAndTouchesNothingElse)
{
    Machine machine;
    const std::string before = "; note\n[One]\nCause = $HOME \\q\n\n[veltrane/common/lastinstallerror]\nOther=1\n";
    const std::string after = "\n# next\n[Two]\nErrorCode=9\n";
    machine.Register(before + "errorcode=4\nCause=old\n" + after);
    fs::permissions(machine.products, fs::perms(0600));

    machine.Run({"A\\n\n[Injected]", "1", "/x"});

    EXPECT_EQ(ReadFile(machine.products),
              before + "ErrorCode=3\nCause=Invalid command-line (Predel).\nSource=A\\\\n\\n[Injected] 1\nErrorTime=" +
                  machine.Recorded("ErrorTime") + "\n" + after);
    EXPECT_EQ(fs::status(machine.products).permissions(), fs::perms(0600));
}

TEST(ProductsFile, OneThatCannotBeWrittenDoesNotChangeTheOutcome)
{
    Machine machine;
    machine.products = "/dev/null/products.ini";
    EXPECT_EQ(machine.Run({}), -1);
}

TEST(Uninstallers, OneThatOthersCouldChangeIsNotRun)
{
    const struct
    {
        const char* setUp;
        const char* cause; ///< Empty where it runs.
        bool needsRoot = false;
    } cases[] = {
        {"program of mode 0777", "it must be a file that only root or the current user can write!"},
        {"folder of mode 0777", "cannot be trusted: others can write the folder "},
        {"folder of mode 1777", ""},
        {"program of another", "it must be a file that only root or the current user can write!", true},
        {"folder of another", "belongs to neither root nor the current user!", true},
        {"link of another", "cannot be trusted: the link ", true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.setUp);
        Machine machine;
        machine.Install(kTools, "1.2.1", "a");
        const std::string program = machine.Uninstaller("a"), folder = machine.folder.File("a");
        const std::string setUp = test.setUp;
        bool done = true;
        if (setUp == "program of mode 0777")
            fs::permissions(program, fs::perms(0777));
        else if (setUp == "folder of mode 0777")
            fs::permissions(folder, fs::perms(0777));
        else if (setUp == "folder of mode 1777")
            fs::permissions(folder, fs::perms(01777));
        else if (setUp == "program of another")
            done = GiveAway(program);
        else if (setUp == "folder of another")
            done = GiveAway(folder);
        else
        {
            fs::rename(program, folder + "/real");
            fs::create_symlink(folder + "/real", program);
            done = GiveAway(program);
        }
        if (!done)
        {
            EXPECT_TRUE(test.needsRoot);
            continue; // Only root can give a file away.
        }

        const bool runs = *test.cause == '\0';
        EXPECT_EQ(machine.RunSilently(), runs ? 0 : 1);
        EXPECT_EQ(machine.Ran(), runs ? "a" : "");
        if (!runs)
        {
            EXPECT_EQ(machine.Recorded("ErrorCode"), "7");
            EXPECT_THAT(machine.Recorded("Cause"), HasSubstr(program + " cannot be trusted: "));
            EXPECT_THAT(machine.Recorded("Cause"), HasSubstr(test.cause));
        }
    }
}

TEST(Uninstallers, AnEntryThatLeadsOutOfItsFolderIsRefused)
{
    const std::pair<std::string, std::string> cases[] = {
        {"InstallDir=%/a\nUninstallerFilename=../victim",
         "UninstallerFilename must name a file in InstallDir: \"../victim\""},
        {"InstallDir=%/a\nUninstallerFilename=sub/../../victim",
         "UninstallerFilename must name a file in InstallDir: \"sub/../../victim\""},
        {"InstallDir=a/..\nUninstallerFilename=victim", "InstallDir must be an absolute path: \"a/..\""},
        {"InstallDir=\nUninstallerFilename=victim", "InstallDir must be an absolute path: \"\""},
        {std::string("InstallDir=%\nUninstallerFilename=victim\nUninstallCommandLine=/bin/true\0 x", 74),
         "UninstallCommandLine holds a NUL character!"},
    };
    for (auto [lines, cause] : cases)
    {
        SCOPED_TRACE(lines);
        Machine machine;
        fs::create_directory(machine.folder.File("a"));
        WriteFile(machine.folder.File("victim"), "keep me");
        for (size_t at; (at = lines.find('%')) != lines.npos;)
            lines.replace(at, 1, machine.folder.Path().string());
        // The uninstaller runs in the machine's folder, where a relative folder would be taken from.
        machine.Register("[" + kTools + "]\nInstalledVersion=1.2.1\nUninstallCommandLine=/bin/true\n" + lines + "\n");

        EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2 /lib /s"), 1);
        EXPECT_EQ(machine.Recorded("Cause"), kFailure + "The installer registry entry " + cause);
        EXPECT_TRUE(fs::exists(machine.folder.File("victim")));
    }
}

TEST(ProductsFile, OneReachedThroughWhatOthersCouldChangeIsNeitherReadNorWritten)
{
    const struct
    {
        const char* setUp;
        const char* cause;
        bool needsRoot;
    } cases[] = {
        {"folder of mode 0777", "others can write the folder ", false},
        {"link of another", "the link ", true},
        {"folder of another", "the folder ", true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.setUp);
        Machine machine;
        const std::string target = machine.folder.File("root.ini"), strange = machine.folder.File("strange");
        WriteFile(target, "[Veltrane/Ambrix 1.2/Development Tools]\nInstalledVersion=1.2.1\n");
        fs::permissions(target, fs::perms(0644));
        const auto inode = [&] {
            struct stat status = {};
            stat(target.c_str(), &status);
            return status.st_ino;
        };
        const ino_t before = inode();
        fs::create_directory(strange);
        machine.products = strange + "/products.ini";
        fs::create_symlink(target, machine.products);

        const std::string setUp = test.setUp;
        const bool done = setUp == "folder of mode 0777"
                              ? (fs::permissions(strange, fs::perms(0777)), true)
                              : GiveAway(setUp == "link of another" ? machine.products : strange);
        if (!done)
        {
            EXPECT_TRUE(test.needsRoot);
            continue;
        }

        EXPECT_EQ(machine.RunSilently(), 1);
        EXPECT_THAT(machine.output, HasSubstr(machine.products + " cannot be trusted: " + test.cause));
        EXPECT_THAT(machine.output, Not(HasSubstr("Found version")));
        EXPECT_EQ(ReadFile(target), "[Veltrane/Ambrix 1.2/Development Tools]\nInstalledVersion=1.2.1\n");
        EXPECT_EQ(inode(), before);
    }
}

TEST(Runs, FollowEachOtherWithoutLosingWork)
{
    // Five product lines, each run twice at once: each uninstaller removes its own key and must run once, and the
    // record that each run writes afterwards must not bring back a key that another run's uninstaller removed.
    Machine machine;
    std::string commands, expected;
    for (int line = 1; line <= 5; ++line)
    {
        const std::string version = "1." + std::to_string(line), key = "Veltrane/Ambrix " + version + "/Libraries";
        const std::string name{char('a' + line)};
        machine.Install(key, version + ".1", name,
                        "sleep 0.1; sed -i '/^\\[Veltrane\\/Ambrix " + version + "\\/Libraries]$/,/^Uninstaller/d' '" +
                            machine.products + "'");
        machine.Register("[Veltrane/Ambrix " + version + "/Development Tools]\nInstalledVersion=" + version +
                         ".1\nUninstallCommandLine=/no/such/program\nInstallDir=/d\nUninstallerFilename=u\n");
        for (int run = 0; run < 2; ++run)
            commands += machine.ProgramCommand("Ambrix " + version + ".2 /lib /s") + " >/dev/null & ";
        expected += name;
    }

    EXPECT_EQ(machine.RunProgram("Ambrix 9.0.0 /lib /s", commands, " >/dev/null; wait"), 0);

    std::string ran = machine.Ran();
    std::ranges::sort(ran);
    EXPECT_EQ(ran, expected);
    EXPECT_THAT(ReadFile(machine.products), Not(HasSubstr("/Libraries]")));
    EXPECT_THAT(ReadFile(machine.products), HasSubstr("\nErrorCode=7\n"));
}

TEST(Program, GoesOnWhenItsReaderLeaves)
{
    Machine machine;
    // The reader has gone by the time that the first uninstaller ends.
    machine.Install(kLibraries32, "1.2.1", "a", "sleep 0.3");
    machine.Install(kTools, "1.2.1", "b");

    machine.RunProgram("Ambrix 1.2.2 /lib /s", "", " | head -n 1 >out");

    EXPECT_EQ(machine.Ran(), "ab");
    EXPECT_EQ(machine.Kept("ab"), "");
}

TEST(Program, PassesAStopOnToItsUninstallerAndEndsWithIt)
{
    Machine machine;
    machine.Install(kLibraries32, "1.2.1", "a", "echo $$ >'" + machine.folder.File("pid") + "'; exec sleep 30");
    machine.Install(kTools, "1.2.1", "b");

    const pid_t program = fork();
    if (program == 0)
    {
        setenv("VELTRANE_PRODUCTS_FILE", machine.products.c_str(), 1);
        unsetenv("DISPLAY");
        const int out = open(machine.folder.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        execl(PREDEL_PROGRAM, "Predel", "Ambrix", "1.2.2", "/lib", "/s", nullptr);
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(machine.folder.File("pid")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const pid_t uninstaller = std::stoi(ReadFile(machine.folder.File("pid")));
    kill(program, SIGTERM);

    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    const bool uninstallerLeft = kill(uninstaller, 0) == 0;
    if (uninstallerLeft)
        kill(uninstaller, SIGKILL);
    EXPECT_FALSE(uninstallerLeft);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_THAT(ReadFile(machine.folder.File("out")), HasSubstr("/a\nUninstaller exit code = 255\n"));
    EXPECT_EQ(machine.Ran(), "a");
    EXPECT_EQ(machine.Kept("ab"), "ab");
}

TEST(ProductsFile, ACutWriteLeavesNoTemporaryAndIsTold)
{
    Machine machine;
    machine.Register("; " + std::string(100000, 'x') + "\n");
    const std::string before = ReadFile(machine.products);
    const std::string stale = machine.products + ".predel-AbC123";
    WriteFile(stale, std::string(2000, 'y'));

    // A file-size limit far below the file: the record cannot be written, and the run is not cut short by it.
    EXPECT_EQ(machine.RunProgram("Ambrix 1.2.2", "ulimit -f 16 && "), 255);

    EXPECT_THAT(machine.output, HasSubstr("PutErrorInRegistry()...\nThe error could not be recorded: Unable to write " +
                                          machine.products + ".predel-"));
    EXPECT_THAT(machine.output, HasSubstr(": File too large\n"));
    EXPECT_EQ(ReadFile(machine.products), before);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(machine.folder.Path()))
        left.push_back(entry.path().filename().string());
    std::ranges::sort(left);
    EXPECT_THAT(left, ElementsAre("err", "out", "products.ini", "products.ini.lock"));
}

} // namespace
} // namespace Veltrane::Predel
