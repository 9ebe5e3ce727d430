// How long a matrix code read takes to fail without a time-out: on a symbol damaged beyond its error correction, at two
// scales, on a blank image and on noise. Each read runs a few times; prints the error and the fastest and slowest time.

#include "core/EException.h"
#include "core/EImage.h"
#include "matrixcode/EMatrixCodeReader.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Veltrane;

constexpr int kRuns = 3;
constexpr int kFlippedModules = 30;
constexpr unsigned kFlipSeed = 31;

struct Scene
{
    std::string name;
    Ambrix::EImageBW8 image;
};

/// A 26 x 26 symbol, full of data, with modules of its data region flipped at distinct places: more codewords are
/// wrong than its 28 check codewords can correct.
Testing::ModulePattern DamagedSymbol()
{
    const std::string data = "Lot 4711-0815, line 3, shift B: 2026-12-29 05:58";
    Testing::ModulePattern pattern = Testing::EncodeWithDmtx(data, Testing::DmtxEncodation::Ascii, 26, 26);
    std::mt19937 random(kFlipSeed);
    std::uniform_int_distribution<int> place(1, pattern.Columns() - 2);
    std::vector<std::pair<int, int>> flipped;
    while (std::ssize(flipped) < kFlippedModules)
        if (const std::pair module{place(random), place(random)};
            std::find(flipped.begin(), flipped.end(), module) == flipped.end())
        {
            flipped.push_back(module);
            pattern.Flip(module.first, module.second);
        }
    return pattern;
}

std::vector<Scene> MakeScenes()
{
    std::vector<Scene> scenes;
    const Testing::ModulePattern damaged = DamagedSymbol();
    for (const double scale : {5.0, 10.0})
        scenes.push_back({"26 x 26, 30 modules flipped, " + std::to_string(int(scale)) + " px a module",
                          Testing::RenderSymbol(damaged, {.scale = scale}).image});

    Scene& blank = scenes.emplace_back(Scene{"640 x 480 blank", Ambrix::EImageBW8(640, 480)});
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            blank.image.SetPixel(200, x, y);

    Scene& noise = scenes.emplace_back(Scene{"640 x 480 noise", Ambrix::EImageBW8(640, 480)});
    std::mt19937 random(1);
    std::uniform_int_distribution<int> grey(0, 255);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            noise.image.SetPixel(static_cast<uint8_t>(grey(random)), x, y);
    return scenes;
}

} // namespace

int main()
{
    std::printf("%-46s %6s %10s %10s\n", "image", "error", "fastest ms", "slowest ms");
    for (Scene& scene : MakeScenes())
    {
        Ambrix::EMatrixCodeReader reader;
        double fastest = 1e300, slowest = 0;
        int error = 0;
        for (int run = 0; run < kRuns; ++run)
        {
            const auto start = std::chrono::steady_clock::now();
            try
            {
                reader.Read(&scene.image);
                error = 0;
            }
            catch (const Ambrix::EException& exception)
            {
                error = exception.GetError();
            }
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, elapsed.count());
            slowest = std::max(slowest, elapsed.count());
        }
        std::printf("%-46s %6d %10.1f %10.1f\n", scene.name.c_str(), error, fastest, slowest);
        std::fflush(stdout);
    }
    return 0;
}
