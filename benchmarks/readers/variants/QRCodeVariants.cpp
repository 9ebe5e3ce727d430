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
#include "qrcode/EQRCodeReader.h"
#include "support/symbols/Photographs.h"

#include <cstdio>
#include <filesystem>
#include <map>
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
    std::map<std::string, std::string> expected = Veltrane::Testing::ExpectedQRCodes(folder);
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
            const EImageBW8 turned = Veltrane::Testing::ScaledAndTurned(image, variant.scale, variant.angle);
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
