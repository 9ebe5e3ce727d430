// Loaded into Predel by the tests (LD_PRELOAD) to play another user at a chosen moment: at the first calls of one
// function it runs a shell command, and then lets the call go on. The moment is named by PREDEL_TEST_AT:
//   "start"   the start of an uninstaller, after its program was checked (fork, or posix_spawn);
//   "fchmod"  a write of the products file, between its reading and the rename that replaces it.
// PREDEL_TEST_COMMAND is the command, PREDEL_TEST_TIMES how many calls it runs at (1 if not set). Once they are done,
// the program's children, the uninstallers among them, see nothing of it.

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

int g_calls = 0;

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Intervene(const char* moment)
{
    const char* at = getenv("PREDEL_TEST_AT");
    if (!at || strcmp(at, moment) != 0)
        return;
    const char* times = getenv("PREDEL_TEST_TIMES");
    const int limit = times ? atoi(times) : 1;

    // The shell that runs the command must not intervene in its turn.
    const std::string kept = at;
    unsetenv("PREDEL_TEST_AT");
    if (const char* command = getenv("PREDEL_TEST_COMMAND"))
    {
        const int ignored = system(command);
        static_cast<void>(ignored);
    }
    if (++g_calls < limit)
        setenv("PREDEL_TEST_AT", kept.c_str(), 1);
    else
        unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" pid_t fork()
{
    Intervene("start");
    return Next<pid_t (*)()>("fork")();
}

extern "C" int posix_spawn(pid_t* process, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attributes, char* const argv[], char* const environment[])
{
    Intervene("start");
    using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                          char* const[], char* const[]);
    return Next<Spawn>("posix_spawn")(process, path, actions, attributes, argv, environment);
}

extern "C" int fchmod(int file, mode_t mode)
{
    Intervene("fchmod");
    return Next<int (*)(int, mode_t)>("fchmod")(file, mode);
}
