// Loads an image file as the library loads it, as grey levels or as colour, and writes the pixels as binary PGM or PPM;
// or prints the error, the seconds and the peak memory of the process. An OUTPUT of - writes nothing, for a load timed
// as a whole process.
//
//     load_image FILE grey|colour OUTPUT

#include "core/EException.h"
#include "core/EImage.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace
{

using namespace Veltrane::Ambrix;

/// In kB, as the kernel counts it.
long PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return 0;
}

template <class Image>
void Write(const Image& image, const char* path)
{
    constexpr bool kColour = std::is_same_v<Image, EImageC24>;
    std::ofstream out(path, std::ios::binary);
    out << (kColour ? "P6\n" : "P5\n") << image.GetWidth() << ' ' << image.GetHeight() << "\n255\n";
    // A row at a time, so that writing the pixels costs little beside loading them.
    std::string row(static_cast<size_t>(image.GetWidth()) * (kColour ? 3 : 1), '\0');
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
            if constexpr (kColour)
            {
                const EC24 colour = image.GetPixel(x, y);
                row[3 * x] = static_cast<char>(colour.C0);
                row[3 * x + 1] = static_cast<char>(colour.C1);
                row[3 * x + 2] = static_cast<char>(colour.C2);
            }
            else
                row[x] = static_cast<char>(image.GetPixel(x, y).Value);
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

template <class Image>
int Load(const char* file, const char* output)
{
    const auto start = std::chrono::steady_clock::now();
    Image image;
    try
    {
        image.Load(file);
    }
    catch (const EException& failure)
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("error %d %.4f %ld %s\n", static_cast<int>(failure.GetError()), seconds, PeakKilobytes(),
                    failure.What().c_str());
        return 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (std::string_view(output) != "-")
        Write(image, output);
    std::printf("loaded %d %d %.4f %ld\n", image.GetWidth(), image.GetHeight(), seconds, PeakKilobytes());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::string_view(argv[2]) != "grey" && std::string_view(argv[2]) != "colour"))
    {
        std::fputs("Usage: load_image FILE grey|colour OUTPUT\n", stderr);
        return 2;
    }
    return std::string_view(argv[2]) == "grey" ? Load<EImageBW8>(argv[1], argv[3]) : Load<EImageC24>(argv[1], argv[3]);
}
