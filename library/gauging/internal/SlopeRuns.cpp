#include "gauging/internal/SlopeRuns.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

using Runs = std::vector<SlopeRun>;

/// For the whole band.
struct Thresholds
{
    uint64_t slope = 0;
    uint64_t contrast = 0;
    uint64_t splitting = 0;
};

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

Thresholds ChooseThresholds(const Transition2Settings& settings, int range, size_t numSlopes)
{
    constexpr size_t kMaxSpread = 64;
    constexpr uint32_t kAutoContrast = 16;
    const uint64_t thickness = settings.m_un32Thickness;

    Thresholds thresholds;
    thresholds.slope = settings.m_bAutoSlopeThreshold ? range / std::min(numSlopes, kMaxSpread)
                                                      : thickness * settings.m_un32SlopeThreshold;
    thresholds.contrast =
        thickness * (settings.m_bAutoContrastThreshold ? kAutoContrast : settings.m_un32ContrastThreshold);
    thresholds.splitting =
        settings.m_bAutoSplittingDetection ? thresholds.slope : thickness * settings.m_un32SplittingDetectionThreshold;
    return thresholds;
}

/// Appends the longest stretches within a span of indices to which a function gives one sign other than 0.
template <class SignAt>
void AddStretches(int begin, int end, const SignAt& signAt, Runs& runs)
{
    int previous = 0;
    for (int i = begin; i < end; ++i)
    {
        const int sign = signAt(i);
        if (sign != 0 && sign != previous)
            runs.push_back({i, i, sign});
        if (sign != 0)
            ++runs.back().end;
        previous = sign;
    }
}

Runs FindSteepRuns(Slopes slopes, uint64_t threshold, PolaritySelection polarity)
{
    CheckRange(polarity, PolaritySelection::Rising, PolaritySelection::Both, EError_InvalidMode);
    const auto signAt = [&](int i) {
        const auto needed = slopes[i] > 0 ? PolaritySelection::Rising : PolaritySelection::Falling;
        const bool takesPart = polarity == needed || polarity == PolaritySelection::Both;
        return takesPart && static_cast<uint64_t>(std::abs(slopes[i])) > threshold ? Sign(slopes[i]) : 0;
    };
    Runs runs;
    AddStretches(0, static_cast<int>(slopes.size()), signAt, runs);
    return runs;
}

/// A run that gets steeper towards an end of the profile may have its peak beyond it. It loses that flank.
void DropOpenFlanks(Slopes slopes, Runs& runs)
{
    const int count = static_cast<int>(slopes.size());
    if (!runs.empty() && runs.front().begin == 0)
    {
        SlopeRun& run = runs.front();
        while (run.Length() > 1 && std::abs(slopes[run.begin]) > std::abs(slopes[run.begin + 1]))
            ++run.begin;
        if (run.Length() == 1 && run.end < count)
            runs.erase(runs.begin());
    }
    if (!runs.empty() && runs.back().end == count)
    {
        SlopeRun& run = runs.back();
        while (run.Length() > 1 && std::abs(slopes[run.end - 1]) > std::abs(slopes[run.end - 2]))
            --run.end;
        if (run.Length() == 1 && run.begin > 0)
            runs.pop_back();
    }
}

void DropFaintRuns(Slopes slopes, int range, uint64_t contrast, Runs& runs)
{
    constexpr double kLeastShareOfSpike = 0.25;
    std::erase_if(runs, [&](const SlopeRun& run) {
        const int64_t area = AreaOf(run.In(slopes));
        return static_cast<uint64_t>(area) < contrast ||
               (run.Length() == 1 && double(area) < range * kLeastShareOfSpike);
    });
}

/// Where the magnitudes of a run begin to fall, and begin to rise. The end of a level stretch counts too.
void FindTurns(Slopes slopes, const SlopeRun& run, std::vector<int>& maxima, std::vector<int>& minima)
{
    const auto trendTo = [&](int i) { return Sign(std::abs(slopes[i]) - std::abs(slopes[i - 1])); };
    maxima.clear();
    minima.clear();
    for (int i = run.begin + 1; i + 1 < run.end; ++i)
        if (const int trend = trendTo(i + 1); trend != 0 && trend != trendTo(i))
            (trend < 0 ? maxima : minima).push_back(i);
}

Runs SplitAtValleys(Slopes slopes, const Runs& runs, uint64_t depth)
{
    const auto magnitude = [&](int i) { return static_cast<uint64_t>(std::abs(slopes[i])); };
    Runs parts;
    std::vector<int> maxima, minima;
    for (SlopeRun rest : runs)
    {
        FindTurns(slopes, rest, maxima, minima);
        for (const int valley : minima)
        {
            const auto right = std::ranges::upper_bound(maxima, valley);
            if (right == maxima.end() || right == maxima.begin() || right[-1] <= rest.begin)
                continue;
            if (magnitude(valley) + depth >= std::min(magnitude(right[-1]), magnitude(*right)))
                continue;

            // The bottom goes with its steeper neighbour.
            const int cut = valley + (magnitude(valley - 1) >= magnitude(valley + 1));
            parts.push_back({rest.begin, cut, rest.sign});
            rest.begin = cut;
        }
        parts.push_back(rest);
    }
    return parts;
}

/// The least magnitude that, held over all samples that reach it, makes up more than a share of their area.
int FindTrimmingLevel(Slopes run, float share, std::vector<int>& sorted)
{
    constexpr int kFallbackLevel = 256;
    sorted.clear();
    for (const int slope : run)
        sorted.push_back(std::abs(slope));
    std::ranges::sort(sorted);

    auto area = static_cast<double>(AreaOf(run)), count = static_cast<double>(sorted.size());
    for (const int level : sorted)
    {
        if (level * count > share * area)
            return level;
        area -= level;
        --count;
    }
    return kFallbackLevel;
}

Runs Trim(Slopes slopes, const Runs& runs, float share)
{
    Runs cores;
    std::vector<int> scratch;
    for (const SlopeRun& run : runs)
    {
        const int level = FindTrimmingLevel(run.In(slopes), share, scratch);
        const auto signAt = [&](int i) { return std::abs(slopes[i]) < level ? 0 : run.sign; };
        AddStretches(run.begin, run.end, signAt, cores);
    }
    return cores;
}

Runs JoinAcrossGaps(const Runs& runs, int steadyGap)
{
    Runs joined;
    for (const SlopeRun& run : runs)
    {
        if (!joined.empty() && joined.back().sign == run.sign && run.begin - joined.back().end < steadyGap)
            joined.back().end = run.end;
        else
            joined.push_back(run);
    }
    return joined;
}

} // namespace

void FitSlopes(std::span<const int32_t> profile, const Transition2Settings& settings, PodArray<int32_t>& slopes)
{
    // For each size, in tenths: the weights of the differences between the outer and between the next two samples.
    constexpr uint32_t kMinSize = 2, kMaxSize = 5;
    constexpr std::pair<double, double> kWeights[] = {{10, 0}, {5, 0}, {3, 1}, {2, 1}};

    const uint32_t wanted =
        settings.m_bAutoSlopeFilter ? settings.expectedWidth / 2 + 1 : settings.m_un32SlopeFilterSize;
    const size_t size = std::clamp(wanted, kMinSize, kMaxSize);
    const auto [outer, inner] = kWeights[size - kMinSize];
    slopes.Resize(profile.size() < size ? 0 : profile.size() - size + 1);
    for (size_t i = 0; i < slopes.size(); ++i)
    {
        const int32_t* window = &profile[i];
        slopes[i] =
            RoundToNearest((outer * (window[size - 1] - window[0]) + inner * (window[size - 2] - window[1])) / 10);
    }
}

std::vector<SlopeRun> FindSlopeRuns(Slopes slopes, int range, const Transition2Settings& settings)
{
    const Thresholds thresholds = ChooseThresholds(settings, range, slopes.size());
    Runs runs = FindSteepRuns(slopes, thresholds.slope, settings.m_ePolaritySelection);
    DropOpenFlanks(slopes, runs);
    DropFaintRuns(slopes, range, thresholds.contrast, runs);
    runs = SplitAtValleys(slopes, runs, thresholds.splitting);
    runs = Trim(slopes, runs, settings.m_f32TrimmingLevel);
    return JoinAcrossGaps(runs, RoundToNearest(settings.minimumSteadyGap * static_cast<float>(settings.expectedWidth)));
}

int64_t AreaOf(Slopes slopes)
{
    int64_t area = 0;
    for (const int slope : slopes)
        area += std::abs(slope);
    return area;
}

} // namespace Veltrane::Ambrix
