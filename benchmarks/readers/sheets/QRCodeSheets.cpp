// How long a QR code read takes on sheets of codes and on textures of finder patterns, in both perspective modes.
// A sheet holds version-2 codes at 3 pixels a module, 6 modules apart; the wallpaper is 16 x 16 finder patterns 2
// modules apart, below one code; a scatter is finder patterns thrown at random places, upright and one module clear of
// each other, 400 in 924 x 924 pixels and 1600 at the same density in 1848 x 1848, where nothing is to be read. Image
// files named on the command line are read as textures too. Prints, per scene and mode, the codes read right and wrong
// and the read's median and longest time over a few runs.
//
//   qr_sheets [--only SCENE] [--mode basic|improved] [--runs N] [IMAGE...]

#include "qrcode/QRCode.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace Veltrane;
using Testing::ModulePattern;

constexpr int kModule = 3;

struct Scene
{
    std::string name;
    Ambrix::EImageBW8 image;
    std::multiset<std::string> texts;
};

ModulePattern Code(const std::string& text)
{
    return Testing::EncodeWithQrEncode({{Testing::QrMode::Byte, text}}, {.version = 2});
}

Ambrix::EImageBW8 WhiteImage(int width, int height)
{
    Ambrix::EImageBW8 image(width, height);
    for (int y = 0; y < height; ++y)
        std::fill_n(image.GetPixelPtr(0, y), width, 255);
    return image;
}

/// A finder pattern with its separator: rings of light, dark, light around a dark core.
ModulePattern FinderWithSeparator()
{
    ModulePattern finder(9, 9);
    for (int inset = 1; inset < 4; ++inset)
        for (int row = inset; row < 9 - inset; ++row)
            for (int column = inset; column < 9 - inset; ++column)
                finder.Set(column, row, inset % 2 == 1);
    return finder;
}

Scene Sheet(int side)
{
    Scene scene{std::to_string(side) + " x " + std::to_string(side) + " codes", {}, {}};
    std::vector<ModulePattern> codes;
    for (int i = 0; i < side * side; ++i)
    {
        const std::string text = "sheet of " + std::to_string(side * side) + ", code " + std::to_string(i);
        codes.push_back(Code(text));
        scene.texts.insert(text);
    }
    scene.image = Testing::RenderSymbol(ModulePattern::Sheet(codes, side, 6), {.scale = kModule}).image;
    return scene;
}

Scene Wallpaper()
{
    Scene scene{"wallpaper", WhiteImage(560, 680), {"above"}};
    const std::vector<ModulePattern> finders(256, FinderWithSeparator());
    Testing::DrawSymbol(scene.image, ModulePattern::Sheet(finders, 16, 2),
                        {.scale = kModule, .centre = Testing::ImagePoint{280, 400}});
    Testing::DrawSymbol(scene.image, Code("above"), {.scale = 4, .centre = Testing::ImagePoint{280, 60}});
    return scene;
}

/// Patterns at places drawn one after another, each kept if it lies a module clear of those kept before, until there
/// are enough. The generator is fixed, so every run and every build draws the same texture.
Scene Scatter(int count, int side)
{
    constexpr int kClearance = 10 * kModule, kReach = 5 * kModule;
    Scene scene{std::to_string(count) + " finders", WhiteImage(side, side), {}};
    const ModulePattern finder = FinderWithSeparator();
    std::mt19937 generator(20261229);
    const auto coordinate = [&] { return kReach + int(generator() % unsigned(side - 2 * kReach)); };
    std::vector<std::pair<int, int>> centres;
    while (std::ssize(centres) < count)
    {
        const int x = coordinate(), y = coordinate();
        if (std::ranges::none_of(centres, [&](const std::pair<int, int>& kept) {
                return std::abs(kept.first - x) < kClearance && std::abs(kept.second - y) < kClearance;
            }))
            centres.emplace_back(x, y);
    }
    for (const auto& [x, y] : centres)
        Testing::DrawSymbol(scene.image, finder, {.scale = kModule, .centre = Testing::ImagePoint{x + 0.5, y + 0.5}});
    return scene;
}

Scene ImageFile(const std::filesystem::path& path)
{
    Scene scene{path.filename().string(), {}, {}};
    scene.image.Load(path.string());
    return scene;
}

std::string MessageOf(const Ambrix::EQRCode& code)
{
    std::string message;
    for (const Ambrix::EQRCodeDecodedStreamPart& part : code.GetDecodedStream().GetParts())
        message.append(part.GetData().begin(), part.GetData().end());
    return message;
}

void Measure(const Scene& scene, Ambrix::EQRCodePerspectiveMode mode, int runs)
{
    Ambrix::EQRCodeReader reader;
    reader.SetPerspectiveMode(mode);
    std::vector<double> milliseconds;
    std::vector<Ambrix::EQRCode> codes;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        codes = reader.Read(scene.image);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::multiset<std::string> expected = scene.texts;
    int right = 0, wrong = 0;
    for (const Ambrix::EQRCode& code : codes)
        if (const auto found = expected.find(MessageOf(code)); found != expected.end())
            ++right, expected.erase(found);
        else
            ++wrong;
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%-26s %-9s %3d of %3zu %6d %10.1f %10.1f\n", scene.name.c_str(),
                mode == Ambrix::EQRCodePerspectiveMode_Basic ? "basic" : "improved", right, scene.texts.size(), wrong,
                milliseconds[runs / 2], milliseconds.back());
    std::fflush(stdout);
}

struct Options
{
    std::optional<std::string> only;
    std::vector<Ambrix::EQRCodePerspectiveMode> modes{Ambrix::EQRCodePerspectiveMode_Basic,
                                                      Ambrix::EQRCodePerspectiveMode_Improved};
    int runs = 5;
    std::vector<std::filesystem::path> images;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--only" && hasValue)
            options.only = argv[++i];
        else if (argument == "--mode" && hasValue &&
                 (std::string(argv[i + 1]) == "basic" || std::string(argv[i + 1]) == "improved"))
            options.modes = {std::string(argv[++i]) == "basic" ? Ambrix::EQRCodePerspectiveMode_Basic
                                                               : Ambrix::EQRCodePerspectiveMode_Improved};
        else if (argument == "--runs" && hasValue && std::atoi(argv[i + 1]) > 0)
            options.runs = std::atoi(argv[++i]);
        else if (argument.starts_with("--"))
            return std::nullopt;
        else
            options.images.emplace_back(argument);
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options)
    {
        std::fprintf(stderr, "Usage: qr_sheets [--only SCENE] [--mode basic|improved] [--runs N] [IMAGE...]\n");
        return 2;
    }

    // Each scene is made only when it is to be read, so that a run of one scene weighs that scene alone.
    std::vector<std::pair<std::string, std::function<Scene()>>> scenes{
        {"3 x 3 codes", [] { return Sheet(3); }},
        {"4 x 4 codes", [] { return Sheet(4); }},
        {"5 x 5 codes", [] { return Sheet(5); }},
        {"wallpaper", Wallpaper},
        {"400 finders", [] { return Scatter(400, 924); }},
        {"1600 finders", [] { return Scatter(1600, 1848); }},
        {"10816 finders", [] { return Scatter(10816, 4804); }}};
    for (const std::filesystem::path& path : options->images)
        scenes.emplace_back(path.filename().string(), [path] { return ImageFile(path); });

    std::printf("%-26s %-9s %10s %6s %10s %10s\n", "scene", "mode", "right", "wrong", "median ms", "longest ms");
    for (const auto& [name, make] : scenes)
    {
        if (options->only && *options->only != name)
            continue;
        const Scene scene = make();
        for (const auto mode : options->modes)
            Measure(scene, mode, options->runs);
    }
    return 0;
}
