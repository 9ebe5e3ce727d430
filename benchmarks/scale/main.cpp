// How time and memory grow with the image: scale --photo FILE [--long] [--lock FILE] [FILTER]
//
// Runs every case whose name starts with FILTER at 640 x 480, 2400 x 1800 and 6000 x 4000, ours and then the peer's,
// each size in a fresh process, and prints a table: the median time of the calls, the peak resident memory (VmHWM)
// after the first call, the part of it above what the process held when the call began (the scene and what the case
// prepared), that part after the last call, and the growth of time and memory from 2400 x 1800 to 6000 x 4000, for
// 5.6 times the pixels. --long adds the cases that take minutes and gigabytes at the largest size; they run holding an
// exclusive lock on the file that --lock names, so that no other large run shares the memory.
//
// A single run: scale --photo FILE --run NAME ours|peer WIDTH HEIGHT, which prints its figures on one line.

#include "Scale.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Scale;

namespace
{

struct Size
{
    int width, height;
};

constexpr Size kSizes[] = {{640, 480}, {2400, 1800}, {6000, 4000}};
constexpr int kFewestCalls = 1, kMostCalls = 11;
constexpr double kSecondsOfCalls = 3;
constexpr double kKilobytesPerMegabyte = 1024;

/// What one run in a fresh process measured. Memory in kilobytes.
struct Figures
{
    double medianMs = 0;
    int calls = 0;
    long held = 0;      ///< Resident when the first call began.
    long firstPeak = 0; ///< The peak by the end of the first call.
    long lastPeak = 0;  ///< By the end of the last.
};

/// A figure of /proc/self/status, in kilobytes.
long StatusKilobytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stol(line.substr(field.size() + 1));
    throw std::runtime_error("No " + std::string(field) + " in /proc/self/status");
}

/// From here on VmHWM tells the peak since now.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    if (!(reset << "5" << std::flush))
        throw std::runtime_error("Cannot reset the peak resident memory.");
}

EImageBW8 MakeScene(Input input, Size size, const std::string& photoPath)
{
    EImageBW8 scene(size.width, size.height);
    if (input == Input::Noise)
        cv::RNG(1).fill(AsMat(scene), cv::RNG::UNIFORM, 0, 256);
    else
    {
        EImageBW8 photo;
        photo.Load(photoPath);
        cv::resize(AsMat(photo), AsMat(scene), AsMat(scene).size(), 0, 0, cv::INTER_LINEAR);
    }
    return scene;
}

const Case& FindCase(const std::string& name)
{
    const auto found = std::ranges::find(AllCases(), name, &Case::name);
    if (found == AllCases().end())
        throw std::invalid_argument("No case \"" + name + "\".");
    return *found;
}

Figures Measure(const Case& which, bool isPeer, Size size, const std::string& photoPath)
{
    const EImageBW8 scene = MakeScene(which.input, size, photoPath);
    Run run = (isPeer ? which.peer : which.ours)(scene);
    ResetPeak();

    Figures figures;
    figures.held = StatusKilobytes("VmRSS");
    std::vector<double> times;
    double spent = 0;
    const int fewest = which.calls > 0 ? which.calls : kFewestCalls, most = which.calls > 0 ? which.calls : kMostCalls;
    while (std::ssize(times) < fewest || (std::ssize(times) < most && spent < kSecondsOfCalls * 1000))
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (times.empty())
            figures.firstPeak = StatusKilobytes("VmHWM");
        times.push_back(ms);
        spent += ms;
    }
    figures.lastPeak = StatusKilobytes("VmHWM");
    figures.calls = static_cast<int>(times.size());
    std::ranges::sort(times);
    figures.medianMs = times[times.size() / 2];
    return figures;
}

std::string SelfPath()
{
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        throw std::runtime_error("Cannot find this program's own file.");
    return {path.data(), static_cast<size_t>(length)};
}

/// Runs one case in a child process and reads the line that it prints. Empty if the child failed.
std::optional<Figures> MeasureApart(const std::string& name, bool isPeer, Size size, const std::string& photoPath)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("Cannot make a pipe.");
    const std::string self = SelfPath(), width = std::to_string(size.width), height = std::to_string(size.height);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl(self.c_str(), self.c_str(), "--photo", photoPath.c_str(), "--run", name.c_str(), isPeer ? "peer" : "ours",
              width.c_str(), height.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    if (child < 0)
    {
        close(pipeEnds[0]);
        throw std::runtime_error("Cannot start a process.");
    }
    std::string output;
    char buffer[256];
    for (ssize_t read; (read = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(read));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);

    Figures figures;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str(), "%lf %d %ld %ld %ld", &figures.medianMs, &figures.calls, &figures.held,
                    &figures.firstPeak, &figures.lastPeak) != 5)
        return std::nullopt;
    return figures;
}

/// Holds an exclusive lock on a file for as long as it lives; a null path holds none.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
    {
        if (path.empty())
            return;
        m_file = open(path.c_str(), O_RDWR | O_CREAT, 0644);
        if (m_file < 0 || flock(m_file, LOCK_EX) != 0)
            throw std::runtime_error("Cannot lock " + path + ".");
    }
    ~FileLock()
    {
        if (m_file >= 0)
            close(m_file);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_file = -1;
};

std::string Megabytes(long kilobytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(kilobytes) / kKilobytesPerMegabyte);
    return text;
}

std::string Ratio(double later, double earlier)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", later / earlier);
    return text;
}

std::string Milliseconds(const Figures& figures)
{
    char text[32];
    std::snprintf(text, sizeof text, figures.medianMs < 10 ? "%.2f" : "%.0f", figures.medianMs);
    return text;
}

/// Under a megabyte the memory is mostly noise, and its growth tells nothing.
constexpr long kLeastGrowingKilobytes = 1024;

/// Time growth and the growth of the memory above what was held, from the middle size to the largest.
std::string Growth(const std::optional<Figures>& middle, const std::optional<Figures>& largest)
{
    if (!middle || !largest)
        return "";
    const long above = middle->firstPeak - middle->held;
    return Ratio(largest->medianMs, middle->medianMs) + " / " +
           (above < kLeastGrowingKilobytes
                ? "-"
                : Ratio(static_cast<double>(largest->firstPeak - largest->held), static_cast<double>(above)));
}

/// Time, peak, peak above what was held and that after the last call.
std::vector<std::string> Cells(const std::optional<Figures>& figures, bool withLast)
{
    if (!figures)
        return {"failed", "", "", ""};
    std::vector<std::string> cells = {Milliseconds(*figures), Megabytes(figures->firstPeak),
                                      Megabytes(figures->firstPeak - figures->held)};
    if (withLast)
        cells.push_back(Megabytes(figures->lastPeak - figures->held) + " (" + std::to_string(figures->calls) + ")");
    return cells;
}

void PrintRow(const std::vector<std::string>& cells)
{
    std::string line = "|";
    for (const std::string& cell : cells)
        line += " " + cell + " |";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void PrintCaseRow(const Case& which, Size size, const std::optional<Figures>& ours, const std::optional<Figures>& peer,
                  const std::string& growth, const std::string& peerGrowth)
{
    std::vector<std::string> cells = {which.name, std::to_string(size.width) + " x " + std::to_string(size.height)};
    for (const std::string& cell : Cells(ours, true))
        cells.push_back(cell);
    cells.push_back(growth);
    const std::vector<std::string> theirs = which.peer ? Cells(peer, false) : std::vector<std::string>(3);
    cells.insert(cells.end(), theirs.begin(), theirs.end());
    cells.push_back(peerGrowth);
    PrintRow(cells);
}

bool RunAll(const std::string& filter, bool withLong, const std::string& lockPath, const std::string& photoPath)
{
    PrintRow({"case", "size", "ms", "peak MB", "above MB", "above after the calls MB (calls)", "growth: time / above",
              "peer ms", "peer peak MB", "peer above MB", "peer growth: time / above"});
    PrintRow(std::vector<std::string>(11, "---"));
    bool allRan = true, anyRan = false;
    for (const Case& each : AllCases())
    {
        if (!each.name.starts_with(filter) || (each.isLong && !withLong))
            continue;
        anyRan = true;
        std::optional<Figures> ours[std::size(kSizes)], peer[std::size(kSizes)];
        for (size_t i = 0; i < std::size(kSizes); ++i)
        {
            const FileLock lock(each.isLong && i > 0 ? lockPath : "");
            ours[i] = MeasureApart(each.name, false, kSizes[i], photoPath);
            if (each.peer)
                peer[i] = MeasureApart(each.name, true, kSizes[i], photoPath);
            allRan = allRan && ours[i] && (peer[i] || !each.peer);
            const bool isLargest = i + 1 == std::size(kSizes);
            PrintCaseRow(each, kSizes[i], ours[i], peer[i], isLargest ? Growth(ours[i - 1], ours[i]) : "",
                         isLargest ? Growth(peer[i - 1], peer[i]) : "");
        }
    }
    if (!anyRan)
        std::fprintf(stderr, "No case starts with \"%s\".\n", filter.c_str());
    return allRan && anyRan;
}

constexpr const char* kUsage = "Usage: scale --photo FILE [--long] [--lock FILE] [FILTER]\n       scale --photo FILE "
                               "--run NAME ours|peer WIDTH HEIGHT";

} // namespace

int main(int argc, char** argv)
try
{
    std::string filter, lockPath, photoPath;
    bool withLong = false;
    std::vector<std::string> single;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (argument == "--photo" && i + 1 < argc)
            photoPath = argv[++i];
        else if (argument == "--lock" && i + 1 < argc)
            lockPath = argv[++i];
        else if (argument == "--long")
            withLong = true;
        else if (argument == "--run" && i + 4 < argc)
        {
            single.assign(argv + i + 1, argv + i + 5);
            i += 4;
        }
        else if (!argument.starts_with("-") && filter.empty())
            filter = argument;
        else
            throw std::invalid_argument(kUsage);
    }
    if (photoPath.empty())
        throw std::invalid_argument(kUsage);

    // Both sides work on one thread. The allocator keeps its defaults, as in a user's program: its memory is measured.
    cv::setNumThreads(0);
    if (single.empty())
        return RunAll(filter, withLong, lockPath, photoPath) ? EXIT_SUCCESS : EXIT_FAILURE;

    const Case& which = FindCase(single[0]);
    const bool isPeer = single[1] == "peer";
    if ((isPeer && !which.peer) || (!isPeer && single[1] != "ours"))
        throw std::invalid_argument(kUsage);
    const Figures figures = Measure(which, isPeer, {std::stoi(single[2]), std::stoi(single[3])}, photoPath);
    std::printf("%.3f %d %ld %ld %ld\n", figures.medianMs, figures.calls, figures.held, figures.firstPeak,
                figures.lastPeak);
    return EXIT_SUCCESS;
}
catch (const std::exception& failure)
{
    std::fprintf(stderr, "%s\n", failure.what());
    return EXIT_FAILURE;
}
