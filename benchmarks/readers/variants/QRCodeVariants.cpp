// How the QR code reader fares on a folder of photographs scaled and turned: each image of the folder's expected.tsv,
// at scales 0.6, 0.8, 1, 1.25, 1.6 and 2, each turned by 0, 10, 25 and 45 degrees (and 30 at 1.6), read in both
// perspective modes. A turned image is resampled bilinearly onto a canvas that holds it whole, white beyond it.
//
//     qr_variants FOLDER [IMAGE...]
//
// One line a variant: the file, the scale, the angle, then for the Basic and the Improved mode "read", "wrong" or
// "-"; then the counts. Two builds compare by the lines that differ.

#include "core/EException.h"
#include "core/EImage.h"
#include "core/Zarn.h"
#include "imaging/transforms/Resampling.h"
#include "qrcode/EQRCodeReader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace Veltrane::Ambrix;

struct Variant
{
    float scale, angle;
};

std::vector<Variant> Variants()
{
    std::vector<Variant> variants;
    for (const float scale : {0.6f, 0.8f, 1.0f, 1.25f, 1.6f, 2.0f})
        for (const float angle : {0.0f, 10.0f, 25.0f, 45.0f})
            variants.push_back({scale, angle});
    variants.push_back({1.6f, 30.0f});
    return variants;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

/// The file names and payloads of the folder's QR codes.
std::map<std::string, std::string> Expected(const std::filesystem::path& folder)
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

/// The image scaled about its centre and turned, on a white canvas that holds it.
EImageBW8 Transformed(const EImageBW8& image, const Variant& variant)
{
    const double radians = variant.angle * std::numbers::pi / 180;
    const double width = image.GetWidth() * variant.scale, height = image.GetHeight() * variant.scale;
    const int canvasWidth = int(std::ceil(width * std::abs(std::cos(radians)) + height * std::abs(std::sin(radians))));
    const int canvasHeight = int(std::ceil(width * std::abs(std::sin(radians)) + height * std::abs(std::cos(radians))));
    const auto place = [&](const EImageBW8& source, EImageBW8& destination) {
        ZarnImage::ScaleRotate(&source, source.GetWidth() / 2.0f, source.GetHeight() / 2.0f, canvasWidth / 2.0f,
                               canvasHeight / 2.0f, variant.scale, variant.scale, variant.angle, &destination, 8);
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

/// "read", "wrong" or "-".
const char* Outcome(const EImageBW8& image, const std::string& payload, EQRCodePerspectiveMode mode)
{
    EQRCodeReader reader;
    reader.SetPerspectiveMode(mode);
    bool right = false, wrong = false;
    try
    {
        for (const EQRCode& code : reader.Read(image))
        {
            std::string bytes;
            for (const EQRCodeDecodedStreamPart& part : code.GetDecodedStream().GetParts())
                bytes.append(part.GetData().begin(), part.GetData().end());
            (bytes == payload ? right : wrong) = true;
        }
    }
    catch (const EException& exception)
    {
        std::printf("  error %s\n", exception.What().c_str());
    }
    return right ? "read" : wrong ? "wrong" : "-";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "Usage: qr_variants FOLDER [IMAGE...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::map<std::string, std::string> expected = Expected(folder);
    if (argc > 2)
    {
        std::map<std::string, std::string> chosen;
        for (int i = 2; i < argc; ++i)
            if (expected.contains(argv[i]))
                chosen[argv[i]] = expected[argv[i]];
        expected = chosen;
    }
    std::map<std::string, int> counts;
    for (const auto& [file, payload] : expected)
    {
        EImageBW8 image;
        image.Load((folder / file).string());
        for (const Variant& variant : Variants())
        {
            const EImageBW8 turned = Transformed(image, variant);
            const char* basic = Outcome(turned, payload, EQRCodePerspectiveMode_Basic);
            const char* improved = Outcome(turned, payload, EQRCodePerspectiveMode_Improved);
            std::printf("%s %.2f %2.0f %s %s\n", file.c_str(), variant.scale, variant.angle, basic, improved);
            ++counts[std::string("basic ") + basic];
            ++counts[std::string("improved ") + improved];
            ++counts["variants"];
        }
        std::fflush(stdout);
    }
    for (const auto& [what, count] : counts)
        std::printf("# %s %d\n", what.c_str(), count);
}
