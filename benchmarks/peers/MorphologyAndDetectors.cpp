#include "Benchmark.h"

#include "imaging/Imaging.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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

/// The share of the points that have one of the others within a pixel in either direction.
double ShareNear(const std::vector<cv::Point2f>& points, const std::vector<cv::Point2f>& others, cv::Size size)
{
    // A refined point may lie up to two pixels beyond the last centre.
    const auto pixelOf = [&](cv::Point2f point) {
        return cv::Point(std::clamp(cvRound(point.x), 0, size.width - 1),
                         std::clamp(cvRound(point.y), 0, size.height - 1));
    };
    cv::Mat marks = cv::Mat::zeros(size, CV_8U);
    for (const cv::Point2f other : others)
        marks.at<uint8_t>(pixelOf(other)) = 1;
    cv::dilate(marks, marks, cv::Mat::ones(3, 3, CV_8U));
    const auto isNear = [&](cv::Point2f point) { return marks.at<uint8_t>(pixelOf(point)) != 0; };
    return static_cast<double>(std::ranges::count_if(points, isNear)) / static_cast<double>(points.size());
}

/// Both do the whole detection: response, the strict or plain 3 x 3 maximum, the threshold at 1 % of the strongest
/// response, and the list of points, which the peer also sorts. The peer's 5 x 5 derivative stands for our smoothing
/// and 3 x 3 derivative, and its 3 x 3 box for our Gaussian sum; of its settings these find points closest to ours.
/// The lists still differ at the margin, so the check wants most points of each near one of the other's.
void Harris(Bench& bench)
{
    constexpr double kRelativeThreshold = 0.01, kTraceWeight = 0.04, kLeastShare = 0.7;
    constexpr int kBlock = 3, kSobel = 5;
    EHarrisCornerDetector detector;
    EHarrisInterestPoints points;
    std::vector<cv::Point2f> theirs;
    bench.Compare([&] { detector.Apply(bench.grey, points); },
                  [&] {
                      cv::goodFeaturesToTrack(AsMat(bench.grey), theirs, 0, kRelativeThreshold, 0, cv::noArray(),
                                              kBlock, kSobel, true, kTraceWeight);
                  },
                  [&] {
                      std::vector<cv::Point2f> ours; // At pixel centres, as the peer's are.
                      for (int i = 0; i < points.GetPointCount(); ++i)
                          ours.emplace_back(points.GetX(i) - 0.5f, points.GetY(i) - 0.5f);
                      const cv::Size size = AsMat(bench.grey).size();
                      const double oursNear = ShareNear(ours, theirs, size), theirsNear = ShareNear(theirs, ours, size);
                      std::printf("  %zu points, the peer's %zu; near one of the other's: %.0f %% of ours, %.0f %% of "
                                  "the peer's\n",
                                  ours.size(), theirs.size(), 100 * oursNear, 100 * theirsNear);
                      return !ours.empty() && oursNear >= kLeastShare && theirsNear >= kLeastShare;
                  });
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
