#include "Benchmark.h"

#include "imaging/Imaging.h"

namespace Veltrane::Benchmarks
{
namespace
{

using namespace Ambrix;

void Erode(Bench& bench, const Math::MorphologyKernel& element, const std::function<void(EROIBW8*)>& erode)
{
    cv::Mat mask(element.GetHeight(), element.GetWidth(), CV_8U), theirs;
    for (int y = 0; y < mask.rows; ++y)
        std::ranges::copy(element.GetRow(y + element.GetYMin()), mask.ptr(y));
    EImageBW8 ours = bench.Output();
    bench.Compare([&] { erode(&ours); },
                  [&] {
                      cv::erode(AsMat(bench.grey), theirs, mask, {-1, -1}, 1, cv::BORDER_REPLICATE);
                  },
                  [&] { return LargestDifference(ours, theirs) == 0; });
}

void ErodeBox(Bench& bench, int half)
{
    Erode(bench, Math::MakeBoxKernel(half, half), [&](EROIBW8* to) { ZarnImage::ErodeBox(&bench.grey, to, half); });
}

void ErodeDisk(Bench& bench, int radius)
{
    Erode(bench, Math::MakeDiskKernel(radius), [&](EROIBW8* to) { ZarnImage::ErodeDisk(&bench.grey, to, radius); });
}

/// The two blurs round differently, which moves a few edge pixels.
void Canny(Bench& bench)
{
    constexpr float kLow = 30, kHigh = 90;
    ECannyEdgeDetector detector;
    detector.SetSmoothingScale(1);
    detector.SetThresholdingMode(ECannyThresholdingMode_Absolute);
    detector.SetLowThreshold(kLow);
    detector.SetHighThreshold(kHigh);
    EImageBW8 ours = bench.Output();
    cv::Mat blurred, theirs;
    bench.Compare([&] { detector.Apply(bench.grey, ours); },
                  [&] {
                      cv::GaussianBlur(AsMat(bench.grey), blurred, {7, 7}, 1, 1, cv::BORDER_REPLICATE);
                      cv::Canny(blurred, theirs, kLow, kHigh);
                  },
                  [&] { return cv::countNonZero(AsMat(ours) != theirs) <= cv::countNonZero(theirs) / 4; });
}

/// The peer smooths less, and stops at the response: it finds no points.
void Harris(Bench& bench)
{
    EHarrisCornerDetector detector;
    EHarrisInterestPoints points;
    cv::Mat response;
    bench.Compare([&] { detector.Apply(bench.grey, points); },
                  [&] { cv::cornerHarris(AsMat(bench.grey), response, 3, 3, 0.04, cv::BORDER_REPLICATE); },
                  [&] { return points.GetPointCount() > 0; });
}

const Cases cases = {
    {"morphology/erode-box-3", [](Bench& bench) { ErodeBox(bench, 1); }},
    {"morphology/erode-box-15", [](Bench& bench) { ErodeBox(bench, 7); }},
    {"morphology/erode-box-101", [](Bench& bench) { ErodeBox(bench, 50); }},
    {"morphology/erode-disk-15", [](Bench& bench) { ErodeDisk(bench, 7); }},
    {"detectors/canny", Canny},
    {"detectors/harris", Harris},
};

} // namespace
} // namespace Veltrane::Benchmarks
