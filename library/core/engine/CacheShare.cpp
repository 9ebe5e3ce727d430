#include "core/engine/CacheShare.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace Veltrane::Ambrix::Engine
{
namespace
{

constexpr int64_t kUnknownShare = int64_t{2} << 20;
constexpr int kMostCacheIndices = 8;

const char* const kCacheFolder = "/sys/devices/system/cpu/cpu0/cache/index";

std::string ReadLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

/// "32768K" or "8M" as bytes; 0 for anything else.
int64_t ParseSize(const std::string& text)
{
    std::istringstream in(text);
    int64_t value = 0;
    char unit = 0;
    if (!(in >> value) || value <= 0)
        return 0;
    in >> unit;
    return unit == 'K' ? value << 10 : unit == 'M' ? value << 20 : unit == 'G' ? value << 30 : value;
}

/// The CPUs of a list such as "0-7,16-23".
int CountCpus(const std::string& list)
{
    int count = 0;
    std::istringstream in(list);
    for (std::string range; std::getline(in, range, ',');)
    {
        const char* text = range.c_str();
        char* end = nullptr;
        const long first = std::strtol(text, &end, 10);
        const long last = *end == '-' ? std::strtol(end + 1, nullptr, 10) : first;
        if (end != text && last >= first)
            count += static_cast<int>(last - first + 1);
    }
    return count;
}

int64_t MeasureShare()
{
    int64_t share = 0;
    for (int index = 0; index < kMostCacheIndices; ++index)
    {
        const std::string folder = kCacheFolder + std::to_string(index) + "/";
        if (ReadLine(folder + "type") == "Unified")
            share = std::max(share, ParseSize(ReadLine(folder + "size")) /
                                        std::max(CountCpus(ReadLine(folder + "shared_cpu_list")), 1));
    }
    if (share == 0)
    {
        // Without sysfs the C library's figures, the last level taken as shared by every core that it reports.
        const long cores = std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L);
        share = std::max(std::max(sysconf(_SC_LEVEL3_CACHE_SIZE), 0L) / cores, sysconf(_SC_LEVEL2_CACHE_SIZE));
    }
    return share > 0 ? share : kUnknownShare;
}

} // namespace

int64_t CacheBytesPerCore()
{
    static const int64_t bytes = MeasureShare();
    return bytes;
}

} // namespace Veltrane::Ambrix::Engine
