// How far past its time-out a matrix code read runs: on every image of the given folders and on large noisy images
// made here, each read under a few short time-outs. Prints, per time-out, the reads that it ended and the largest
// overrun, then the largest overrun of all.

#include "core/EException.h"
#include "core/EImage.h"
#include "matrixcode/EMatrixCodeReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Veltrane;

constexpr int kTimeOutsMs[] = {1, 5, 20, 100, 500};
constexpr double kMicrosecondsPerMs = 1000;

struct Scene
{
    std::string name;
    Ambrix::EImageBW8 image;
};

/// Grey noise over a slow ramp, with dark squares scattered over it: many blobs for the location to weigh.
Scene NoisyScene(int width, int height, int squares, unsigned seed)
{
    Scene scene{std::to_string(width) + " x " + std::to_string(height) + " noise", {}};
    scene.image.SetSize(width, height);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-60, 60);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scene.image.SetPixel(static_cast<uint8_t>(std::clamp(120 + 80 * x / width + noise(random), 0, 255)), x, y);

    std::uniform_int_distribution<int> side(8, 90), left(0, width - 91), top(0, height - 91);
    for (int square = 0; square < squares; ++square)
    {
        const int s = side(random), x0 = left(random), y0 = top(random);
        for (int y = y0; y < y0 + s; ++y)
            for (int x = x0; x < x0 + s; ++x)
                if (random() % 3 != 0)
                    scene.image.SetPixel(20, x, y);
    }
    return scene;
}

std::vector<Scene> LoadScenes(int argumentCount, char** arguments)
{
    std::vector<Scene> scenes;
    for (int index = 1; index < argumentCount; ++index)
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(arguments[index]))
            if (entry.path().extension() == ".png")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
        {
            Scene& scene = scenes.emplace_back();
            scene.name = file.filename().string();
            scene.image.Load(file);
        }
    }
    scenes.push_back(NoisyScene(1600, 1200, 300, 1));
    scenes.push_back(NoisyScene(3000, 2000, 1500, 2));
    scenes.push_back(NoisyScene(4000, 4000, 0, 3));
    return scenes;
}

/// The milliseconds that one read took, and whether the time-out ended it.
std::pair<double, bool> TimeRead(Ambrix::EMatrixCodeReader& reader, Ambrix::EImageBW8& image)
{
    const auto start = std::chrono::steady_clock::now();
    bool timedOut = false;
    try
    {
        reader.Read(&image);
    }
    catch (const Ambrix::EException& exception)
    {
        timedOut = exception.GetError() == Ambrix::EError_TimeoutReached;
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), timedOut};
}

} // namespace

int main(int argumentCount, char** arguments)
{
    std::vector<Scene> scenes = LoadScenes(argumentCount, arguments);
    std::printf("%zu images\n%10s %8s %12s  %s\n", scenes.size(), "time-out", "ended", "overrun ms", "on");
    double worst = 0;
    for (const int timeOut : kTimeOutsMs)
    {
        Ambrix::EMatrixCodeReader reader;
        reader.SetTimeOut(static_cast<uint32_t>(timeOut * kMicrosecondsPerMs));
        double largest = 0;
        int ended = 0;
        std::string where = "-";
        for (Scene& scene : scenes)
        {
            const auto [milliseconds, timedOut] = TimeRead(reader, scene.image);
            ended += timedOut;
            if (const double overrun = milliseconds - timeOut; overrun > largest)
                largest = overrun, where = scene.name;
        }
        worst = std::max(worst, largest);
        std::printf("%8d ms %8d %12.2f  %s\n", timeOut, ended, largest, where.c_str());
        std::fflush(stdout);
    }
    std::printf("largest overrun: %.2f ms\n", worst);
    return 0;
}
