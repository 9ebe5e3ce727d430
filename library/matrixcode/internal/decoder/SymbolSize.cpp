#include "matrixcode/internal/decoder/SymbolSize.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cstdlib>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kSmallestSide = 9;
constexpr int kNearestSizeReach = 5;
constexpr int kShortestPitch = 3; // in samples
constexpr float kPitchStep = 0.5f;

// The symbol attributes of ISO/IEC 16022, in the order of the members of SymbolSize.
// clang-format off
constexpr SymbolSize kEcc200Sizes[kLogicalSizeCount - ELogicalSize_10x10] = {
    { 10,  10, 1, 1,    3,  1,  5},
    { 12,  12, 1, 1,    5,  1,  7},
    { 14,  14, 1, 1,    8,  1, 10},
    { 16,  16, 1, 1,   12,  1, 12},
    { 18,  18, 1, 1,   18,  1, 14},
    { 20,  20, 1, 1,   22,  1, 18},
    { 22,  22, 1, 1,   30,  1, 20},
    { 24,  24, 1, 1,   36,  1, 24},
    { 26,  26, 1, 1,   44,  1, 28},
    { 32,  32, 2, 2,   62,  1, 36},
    { 36,  36, 2, 2,   86,  1, 42},
    { 40,  40, 2, 2,  114,  1, 48},
    { 44,  44, 2, 2,  144,  1, 56},
    { 48,  48, 2, 2,  174,  1, 68},
    { 52,  52, 2, 2,  204,  2, 42},
    { 64,  64, 4, 4,  280,  2, 56},
    { 72,  72, 4, 4,  368,  4, 36},
    { 80,  80, 4, 4,  456,  4, 48},
    { 88,  88, 4, 4,  576,  4, 56},
    { 96,  96, 4, 4,  696,  4, 68},
    {104, 104, 4, 4,  816,  6, 56},
    {120, 120, 6, 6, 1050,  6, 68},
    {132, 132, 6, 6, 1304,  8, 62},
    {144, 144, 6, 6, 1558, 10, 62},
    {  8,  18, 1, 1,    5,  1,  7},
    {  8,  32, 1, 2,   10,  1, 11},
    { 12,  26, 1, 1,   16,  1, 14},
    { 12,  36, 1, 2,   22,  1, 18},
    { 16,  36, 1, 2,   32,  1, 24},
    { 16,  48, 1, 2,   49,  1, 28},
};
// clang-format on

/// Where the first whole module begins: at the first three equal samples.
int TrackStart(std::span<const std::uint8_t> profile)
{
    int start = 0;
    while (start + kShortestPitch < std::ssize(profile) &&
           (profile[start] != profile[start + 1] || profile[start] != profile[start + 2]))
        ++start;
    return start;
}

/// The correlation of the profile with a square wave whose first half period begins at start.
int PitchScore(std::span<const std::uint8_t> profile, int start, float pitch)
{
    const int width = RoundToNearest(pitch);
    std::uint8_t expected = profile[start];
    int sum = 0;
    for (auto position = static_cast<float>(start); RoundToNearest(position) < std::ssize(profile) - width;
         position += pitch)
    {
        for (const std::uint8_t sample : profile.subspan(RoundToNearest(position), width))
            sum += sample == expected ? 1 : -1;
        expected ^= 1;
    }
    return std::abs(sum);
}

} // namespace

SymbolSize SizeOf(ELogicalSize size)
{
    if (size < 0 || size >= kLogicalSizeCount)
        return {};
    if (size >= ELogicalSize_10x10)
        return kEcc200Sizes[size - ELogicalSize_10x10];
    const int side = kSmallestSide + 2 * size;
    return {.rows = side, .columns = side};
}

ELogicalSize FindLogicalSize(int columns, int rows, bool allowNearest)
{
    const double longSide = std::max(columns, rows), shortSide = std::min(columns, rows);
    ELogicalSize nearest = ELogicalSize_Unknown;
    double squaredLimit = allowNearest ? kNearestSizeReach * kNearestSizeReach + 1 : 1; // exclusive
    for (int index = 0; index < kLogicalSizeCount; ++index)
    {
        const SymbolSize size = SizeOf(static_cast<ELogicalSize>(index));
        const double across = size.columns - longSide, down = size.rows - shortSide;
        if (const double squared = across * across + down * down; squared < squaredLimit)
        {
            squaredLimit = squared;
            nearest = static_cast<ELogicalSize>(index);
        }
    }
    return nearest;
}

std::optional<int> FindSymbolSize(std::span<const std::uint8_t> profile, const std::function<void()>& checkTimeOut)
{
    const int start = TrackStart(profile);
    const float longestPitch = static_cast<float>(std::ssize(profile) - start) / kSmallestSide;
    std::optional<int> moduleCount;
    int bestScore = -1;
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): the pitches tried are the running sums of the step
    for (float pitch = kShortestPitch; pitch < longestPitch; pitch += kPitchStep)
    {
        checkTimeOut();
        if (const int score = PitchScore(profile, start, pitch); score > bestScore)
        {
            bestScore = score;
            moduleCount = RoundToNearest(static_cast<float>(profile.size()) / pitch);
        }
    }
    return moduleCount;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
