#include "support/symbols/Photographs.h"

#include "imaging/transforms/Resampling.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace Veltrane::Testing
{
namespace
{

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

} // namespace

std::map<std::string, std::string> ExpectedQRCodes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> expected;
    std::ifstream table(folder / "expected.tsv");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string file, symbology, payload;
        std::getline(fields, file, '\t');
        std::getline(fields, symbology, '\t');
        std::getline(fields, payload, '\t');
        if (symbology == "QR")
            expected[file] = FromHex(payload);
    }
    return expected;
}

Ambrix::EImageBW8 ScaledAndTurned(const Ambrix::EImageBW8& image, float scale, float degrees)
{
    using Ambrix::EBW8;
    using Ambrix::EImageBW8;
    const double radians = degrees * std::numbers::pi / 180;
    const double width = image.GetWidth() * scale, height = image.GetHeight() * scale;
    const int canvasWidth = int(std::ceil(width * std::abs(std::cos(radians)) + height * std::abs(std::sin(radians))));
    const int canvasHeight = int(std::ceil(width * std::abs(std::sin(radians)) + height * std::abs(std::cos(radians))));
    const auto place = [&](const EImageBW8& source, EImageBW8& destination) {
        Ambrix::ZarnImage::ScaleRotate(&source, source.GetWidth() / 2.0f, source.GetHeight() / 2.0f, canvasWidth / 2.0f,
                                       canvasHeight / 2.0f, scale, scale, degrees, &destination, 8);
    };
    EImageBW8 turned(canvasWidth, canvasHeight), inside(canvasWidth, canvasHeight);
    place(image, turned);
    EImageBW8 white(image.GetWidth(), image.GetHeight());
    for (int y = 0; y < white.GetHeight(); ++y)
        for (int x = 0; x < white.GetWidth(); ++x)
            white.SetPixel(EBW8(255), x, y);
    place(white, inside);
    // Where the white image left black, or mixed with black at its edge, the canvas takes white beside the photograph.
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x)
        {
            const int share = inside.GetPixel(x, y).Value;
            const int level = turned.GetPixel(x, y).Value;
            turned.SetPixel(EBW8(uint8_t(std::min(255, level + (255 - share)))), x, y);
        }
    return turned;
}

} // namespace Veltrane::Testing
