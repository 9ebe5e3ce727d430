// How long a QR code read takes on sheets of codes and on a wallpaper of finder patterns, in both perspective modes.
// A sheet holds version-2 codes at 3 pixels a module, 6 modules apart; the wallpaper is 16 x 16 finder patterns 2
// modules apart, below one code. Prints, per scene and mode, the codes read right and wrong and the read's median and
// longest time over a few runs.

#include "qrcode/QRCode.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace Veltrane;
using Testing::ModulePattern;

constexpr int kRuns = 5;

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
    scene.image = Testing::RenderSymbol(ModulePattern::Sheet(codes, side, 6), {.scale = 3}).image;
    return scene;
}

Scene Wallpaper()
{
    // A finder pattern with its separator: rings of light, dark, light around a dark core.
    ModulePattern finder(9, 9);
    for (int inset = 1; inset < 4; ++inset)
        for (int row = inset; row < 9 - inset; ++row)
            for (int column = inset; column < 9 - inset; ++column)
                finder.Set(column, row, inset % 2 == 1);
    Scene scene{"wallpaper", Ambrix::EImageBW8(560, 680), {"above"}};
    for (int y = 0; y < scene.image.GetHeight(); ++y)
        std::fill_n(scene.image.GetPixelPtr(0, y), scene.image.GetWidth(), 255);
    const std::vector<ModulePattern> finders(256, finder);
    Testing::DrawSymbol(scene.image, ModulePattern::Sheet(finders, 16, 2),
                        {.scale = 3, .centre = Testing::ImagePoint{280, 400}});
    Testing::DrawSymbol(scene.image, Code("above"), {.scale = 4, .centre = Testing::ImagePoint{280, 60}});
    return scene;
}

std::string MessageOf(const Ambrix::EQRCode& code)
{
    std::string message;
    for (const Ambrix::EQRCodeDecodedStreamPart& part : code.GetDecodedStream().GetParts())
        message.append(part.GetData().begin(), part.GetData().end());
    return message;
}

void Measure(const Scene& scene, Ambrix::EQRCodePerspectiveMode mode)
{
    Ambrix::EQRCodeReader reader;
    reader.SetPerspectiveMode(mode);
    std::vector<double> milliseconds;
    std::vector<Ambrix::EQRCode> codes;
    for (int run = 0; run < kRuns; ++run)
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
    std::printf("%-12s %-9s %3d of %3zu %6d %10.1f %10.1f\n", scene.name.c_str(),
                mode == Ambrix::EQRCodePerspectiveMode_Basic ? "basic" : "improved", right, scene.texts.size(), wrong,
                milliseconds[kRuns / 2], milliseconds.back());
    std::fflush(stdout);
}

} // namespace

int main()
{
    std::printf("%-12s %-9s %10s %6s %10s %10s\n", "scene", "mode", "right", "wrong", "median ms", "longest ms");
    for (const Scene& scene : {Sheet(3), Sheet(4), Sheet(5), Wallpaper()})
        for (const auto mode : {Ambrix::EQRCodePerspectiveMode_Basic, Ambrix::EQRCodePerspectiveMode_Improved})
            Measure(scene, mode);
    return 0;
}
