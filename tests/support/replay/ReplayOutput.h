#pragma once

// What the statements that a test appends to a script can call.

#include "ImageDump.h"

#include <cstdio>

namespace Veltrane::Testing
{

inline void PrintLine(const std::string& text)
{
    std::puts(text.c_str());
}

inline void PrintLine(double number)
{
    std::printf("%.17g\n", number);
}

template <class... Values>
void Print(const Values&... values)
{
    (PrintLine(values), ...);
}

inline void Keep(const Ambrix::EBaseROI& roi)
{
    static int count = 0;
    const std::string dump = DumpImage(roi);
    std::FILE* file = std::fopen(("kept" + std::to_string(count++)).c_str(), "wb");
    std::fwrite(dump.data(), 1, dump.size(), file);
    std::fclose(file);
}

} // namespace Veltrane::Testing
