#include "Benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace Veltrane::Benchmarks
{
namespace
{

constexpr size_t kFewestRounds = 5;
constexpr size_t kMostRounds = 101;
constexpr double kMillisecondsPerCase = 600;

std::vector<Case>& Registry()
{
    static std::vector<Case> cases;
    return cases;
}

double Milliseconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

Cases::Cases(std::initializer_list<Case> cases)
{
    Registry().insert(Registry().end(), cases);
}

void Bench::Compare(const std::function<void()>& ours, const std::function<void()>& peer,
                    const std::function<bool()>& isRight)
{
    ours();
    peer();
    if (!isRight())
    {
        std::printf("%-36s wrong result\n", m_case.c_str());
        m_allRight = false;
        return;
    }

    std::vector<double> ourTimes, peerTimes;
    double spent = 0;
    while (ourTimes.size() < kFewestRounds || (spent < kMillisecondsPerCase && ourTimes.size() < kMostRounds))
    {
        spent += ourTimes.emplace_back(Milliseconds(ours));
        spent += peerTimes.emplace_back(Milliseconds(peer));
    }

    const double ourTime = Median(ourTimes), peerTime = Median(peerTimes);
    std::printf("%-36s %10.3f %10.3f %7.2f\n", m_case.c_str(), ourTime, peerTime, ourTime / peerTime);
    std::fflush(stdout);
}

bool Bench::RunCases(const std::string& filter)
{
    for (const Case& each : Registry())
    {
        if (each.name.starts_with(filter))
        {
            m_case = each.name;
            each.run(*this);
        }
    }
    if (m_case.empty())
        std::fprintf(stderr, "No case starts with \"%s\".\n", filter.c_str());
    return m_allRight && !m_case.empty();
}

cv::Mat AsMat(const Ambrix::EBaseROI& roi)
{
    const int planes = roi.GetPlanesPerPixel(), bits = roi.GetBitsPerPixel() / planes;
    const int depth = bits == 8 ? CV_8U : bits == 16 ? CV_16U : CV_32S;
    return {roi.GetHeight(), roi.GetWidth(), CV_MAKETYPE(depth, planes), roi.GetPixelPtr(0, 0),
            static_cast<size_t>(roi.GetRowPitch())};
}

double LargestDifference(const Ambrix::EBaseROI& ours, const cv::Mat& theirs, int margin)
{
    const cv::Rect inside(margin, margin, theirs.cols - 2 * margin, theirs.rows - 2 * margin);
    return cv::norm(AsMat(ours)(inside), theirs(inside), cv::NORM_INF);
}

} // namespace Veltrane::Benchmarks
