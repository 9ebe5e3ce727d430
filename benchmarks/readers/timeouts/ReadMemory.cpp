// How much memory one matrix code read takes on camera-sized images, and how long it runs, without a time-out: uniform
// noise, a photograph scaled up, and the same photograph with one small symbol pasted in, at 2400 x 1800 and 6000 x
// 4000, then eight threads that read at once, each with its own reader. Each case runs in a fresh process, so that its
// peak resident memory (VmHWM) is its own; the peak before the read is that of the process with its image made.
//
//     read_memory PHOTOGRAPH [CASE...]
//
// The photograph is 8-bit grey (a circuit board serves well); the numbers choose cases, all of them by default.

#include "core/EException.h"
#include "core/EImage.h"
#include "imaging/transforms/Resampling.h"
#include "matrixcode/EMatrixCodeReader.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Veltrane;

enum class Content
{
    Noise,
    Photograph,
    PhotographWithSymbol
};

struct Case
{
    int width, height;
    Content content;
    int threads = 1;
};

constexpr Case kCases[] = {
    {2400, 1800, Content::Noise},    {2400, 1800, Content::Photograph},    {2400, 1800, Content::PhotographWithSymbol},
    {6000, 4000, Content::Noise},    {6000, 4000, Content::Photograph},    {6000, 4000, Content::PhotographWithSymbol},
    {2400, 1800, Content::Noise, 8}, {2400, 1800, Content::Photograph, 8},
};

constexpr unsigned kNoiseSeed = 7;
constexpr double kSymbolScale = 6;
constexpr double kSymbolAngle = 12;
constexpr const char* kSymbolText = "AMBRIX 2026";

std::string Describe(const Case& c)
{
    static const char* const contents[] = {"noise", "photograph", "photograph, symbol"};
    std::string text =
        std::to_string(c.width) + " x " + std::to_string(c.height) + " " + contents[static_cast<int>(c.content)];
    if (c.threads > 1)
        text += ", " + std::to_string(c.threads) + " threads";
    return text;
}

/// In kB, as the kernel counts it.
long StatusField(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

Ambrix::EImageBW8 Noise(int width, int height)
{
    Ambrix::EImageBW8 image(width, height);
    std::mt19937 random(kNoiseSeed);
    std::uniform_int_distribution<int> grey(0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(static_cast<uint8_t>(grey(random)), x, y);
    return image;
}

Ambrix::EImageBW8 ScaledPhotograph(const std::string& path, int width, int height)
{
    Ambrix::EImageBW8 photograph;
    photograph.Load(path);
    Ambrix::EImageBW8 image(width, height);
    const float scaleX = float(width) / float(photograph.GetWidth());
    const float scaleY = float(height) / float(photograph.GetHeight());
    Ambrix::ZarnImage::ScaleRotate(&photograph, 0, 0, 0, 0, scaleX, scaleY, 0, &image, 8);
    return image;
}

/// A 16 x 16 symbol with its quiet zone, turned a little, a third of the way into the image.
void PasteSymbol(Ambrix::EImageBW8& image)
{
    const Testing::ModulePattern pattern = Testing::EncodeWithDmtx(kSymbolText, Testing::DmtxEncodation::Ascii, 16, 16);
    const Testing::RenderedSymbol symbol =
        Testing::RenderSymbol(pattern, {.scale = kSymbolScale, .angle = kSymbolAngle, .ink = 30, .background = 225});
    const int left = image.GetWidth() / 3, top = image.GetHeight() / 3;
    for (int y = 0; y < symbol.image.GetHeight(); ++y)
        for (int x = 0; x < symbol.image.GetWidth(); ++x)
            image.SetPixel(symbol.image.GetPixel(x, y), left + x, top + y);
}

Ambrix::EImageBW8 MakeImage(const Case& c, const std::string& photograph)
{
    if (c.content == Content::Noise)
        return Noise(c.width, c.height);
    Ambrix::EImageBW8 image = ScaledPhotograph(photograph, c.width, c.height);
    if (c.content == Content::PhotographWithSymbol)
        PasteSymbol(image);
    return image;
}

/// The text read, or the error.
std::string ReadOnce(Ambrix::EImageBW8& image)
{
    Ambrix::EMatrixCodeReader reader;
    try
    {
        return "\"" + reader.Read(&image).GetDecodedString() + "\"";
    }
    catch (const Ambrix::EException& exception)
    {
        return "error " + std::to_string(exception.GetError());
    }
}

/// Prints one row: the case, what was read, the time and the peaks before and during the read.
int RunCase(const Case& c, const std::string& photograph)
{
    std::vector<Ambrix::EImageBW8> images;
    for (int thread = 0; thread < c.threads; ++thread)
        images.push_back(MakeImage(c, photograph));
    const long before = StatusField("VmHWM");

    std::vector<std::string> outcomes(c.threads);
    const auto start = std::chrono::steady_clock::now();
    if (c.threads == 1)
        outcomes[0] = ReadOnce(images[0]); // on the main thread, as a program that starts none reads
    else
    {
        std::vector<std::jthread> readers;
        for (int thread = 0; thread < c.threads; ++thread)
            readers.emplace_back([&, thread] { outcomes[thread] = ReadOnce(images[thread]); });
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const long peak = StatusField("VmHWM");

    std::string outcome = outcomes.front();
    if (std::count(outcomes.begin(), outcomes.end(), outcome) != c.threads)
        outcome = "outcomes differ";
    std::printf("%-40s %-16s %9.1f %9.0f %9.0f\n", Describe(c).c_str(), outcome.c_str(), elapsed.count(),
                before / 1024.0, peak / 1024.0);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[2]) == "--case")
        return RunCase(kCases[std::stoi(argv[3])], argv[1]);
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: read_memory PHOTOGRAPH [CASE...]\n");
        return 2;
    }

    try
    {
        Ambrix::EImageBW8 photograph;
        photograph.Load(argv[1]);
    }
    catch (const Ambrix::EException& error)
    {
        std::fprintf(stderr, "read_memory: the photograph %s cannot be read: %s\n", argv[1], error.what());
        return 2;
    }

    std::vector<int> chosen;
    for (int arg = 2; arg < argc; ++arg)
    {
        const std::string text = argv[arg];
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        {
            std::fprintf(stderr, "read_memory: a case is a number from 0 to %zd, not %s\n", std::ssize(kCases) - 1,
                         argv[arg]);
            return 2;
        }
        chosen.push_back(std::stoi(text));
    }
    if (chosen.empty())
        for (int index = 0; index < std::ssize(kCases); ++index)
            chosen.push_back(index);

    std::printf("%-40s %-16s %9s %9s %9s\n", "image", "outcome", "s", "MB before", "MB peak");
    std::fflush(stdout);
    for (const int index : chosen)
    {
        if (index < 0 || index >= std::ssize(kCases))
        {
            std::fprintf(stderr, "no case %d\n", index);
            return 2;
        }
        // A fresh process for each case, so that no peak of another case is counted.
        std::string self = "/proc/self/exe", flag = "--case", number = std::to_string(index);
        char* const arguments[] = {self.data(), argv[1], flag.data(), number.data(), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("%-40s %-16s\n", Describe(kCases[index]).c_str(), "the process failed");
    }
    return 0;
}
