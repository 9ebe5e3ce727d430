// Writes a valid object file of a kind, or loads one into a fresh object and prints the error, the seconds and the
// peak memory of the process; object_files.sh runs it on huge files of junk.
//
//     load_object_file KIND write|load FILE
//
// KIND: gauge, calibration, finder, matcher, font, matrixcode, image.

#include "core/Core.h"
#include "core/ESerializer.h"
#include "finding/Finding.h"
#include "gauging/Gauging.h"
#include "matching/Matching.h"
#include "matrixcode/MatrixCode.h"
#include "ocr/OCR.h"
#include "shapes/Shapes.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <string>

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

EImageBW8 Square()
{
    EImageBW8 image(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            image.SetPixel(EBW8(x > 12 && x < 36 && y > 10 && y < 30 ? 220 : 30), x, y);
    return image;
}

struct Kind
{
    std::function<void(const std::string&)> write, load;
};

const std::map<std::string, Kind>& Kinds()
{
    static const std::map<std::string, Kind> kinds = {
        {"gauge",
         {[](const std::string& path) { ELineGauge().Save(path); },
          [](const std::string& path) { ELineGauge().Load(path); }}},
        {"calibration",
         {[](const std::string& path) { EWorldShape().Save(path); },
          [](const std::string& path) { EWorldShape().Load(path); }}},
        {"finder",
         {[](const std::string& path) {
              EPatternFinder finder;
              const EImageBW8 pattern = Square();
              finder.Learn(&pattern);
              finder.Save(path);
          },
          [](const std::string& path) { EPatternFinder().Load(path); }}},
        {"matcher",
         {[](const std::string& path) {
              EMatcher matcher;
              const EImageBW8 pattern = Square();
              matcher.LearnPattern(&pattern);
              matcher.Save(path);
          },
          [](const std::string& path) { EMatcher().Load(path); }}},
        {"font",
         {[](const std::string& path) { SaveToFile(path, [](ESerializer& file) { EOCR().Serialize(&file); }); },
          [](const std::string& path) { EOCR().Load(path); }}},
        {"matrixcode",
         {[](const std::string& path) {
              SaveToFile(path, [](ESerializer& file) { EMatrixCodeReader().Serialize(file); });
          },
          [](const std::string& path) { EMatrixCodeReader().Load(path); }}},
        {"image",
         {[](const std::string& path) { Square().Save(path, EImageFileType_Serialized); },
          [](const std::string& path) { EImageBW8().Load(path); }}},
    };
    return kinds;
}

} // namespace

int main(int argc, char** argv)
{
    const auto kind = argc == 4 ? Kinds().find(argv[1]) : Kinds().end();
    const std::string_view step = argc == 4 ? argv[2] : "";
    if (kind == Kinds().end() || (step != "write" && step != "load"))
    {
        std::fprintf(stderr, "usage: load_object_file gauge|calibration|finder|matcher|font|matrixcode|image "
                             "write|load FILE\n");
        return 2;
    }
    if (step == "write")
        return kind->second.write(argv[3]), 0;

    const auto start = std::chrono::steady_clock::now();
    std::string outcome = "loaded";
    try
    {
        kind->second.load(argv[3]);
    }
    catch (const EException& failure)
    {
        outcome = "error " + std::to_string(failure.GetError());
    }
    catch (const std::bad_alloc&)
    {
        outcome = "std::bad_alloc";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s, %.4f s, %ld kB\n", outcome.c_str(), seconds, PeakKilobytes());
    return 0;
}
