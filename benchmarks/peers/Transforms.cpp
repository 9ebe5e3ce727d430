#include "Benchmark.h"

#include "imaging/transforms/Resampling.h"
#include "imaging/transforms/Warp.h"

namespace Veltrane::Benchmarks
{
namespace
{

using namespace Ambrix;

/// The scale is large enough for the whole destination to come from inside the source.
template <class Image>
void ScaleRotate(Bench& bench, const Image& source)
{
    constexpr float kScale = 1.25f, kAngle = 15;
    const float center = static_cast<float>(source.GetWidth()) / 2;
    const cv::Mat map = cv::getRotationMatrix2D({center - 0.5f, center - 0.5f}, kAngle, kScale);
    auto ours = bench.Output<Image>();
    cv::Mat theirs;

    // The fixed-point steps drift by up to 1/20 pixel across the scene, which shows at its sharpest edges.
    bench.Compare(
        [&] { ZarnImage::ScaleRotate(&source, center, center, center, center, kScale, kScale, kAngle, &ours, 8); },
        [&] { cv::warpAffine(AsMat(source), theirs, map, AsMat(source).size()); },
        [&] { return LargestDifference(ours, theirs) <= 16; });
}

void Warp(Bench& bench)
{
    const int size = bench.grey.GetWidth();
    const float center = static_cast<float>(size) / 2;
    EImageBW16 xs, ys;
    ZarnImage::SetCircleWarp(center, center, size, center / 2, center, size, 0, 360, &xs, &ys);
    cv::Mat positions, theirs;
    cv::merge(std::vector{AsMat(xs), AsMat(ys)}, positions);
    positions.convertTo(positions, CV_16S);

    EImageBW8 ours = bench.Output();
    bench.Compare([&] { ZarnImage::Warp(&bench.grey, &ours, &xs, &ys); },
                  [&] { cv::remap(AsMat(bench.grey), theirs, positions, {}, cv::INTER_NEAREST); },
                  [&] { return LargestDifference(ours, theirs) == 0; });
}

/// A camera of 6000 x 4000 pixels, the scene stretched over it, unrolled from a ring between a quarter and a half of
/// its height about its middle into its own size: each destination row then reads from most of the source's rows.
template <class Image>
void WarpCameraRing(Bench& bench, const Image& scene)
{
    constexpr int kWidth = 6000, kHeight = 4000;
    constexpr float kOuterRadius = kHeight / 2.0f;
    Image source(kWidth, kHeight), ours(kWidth, kHeight);
    cv::resize(AsMat(scene), AsMat(source), AsMat(source).size());
    EImageBW16 xs, ys;
    ZarnImage::SetCircleWarp(kWidth / 2.0f, kHeight / 2.0f, kHeight, kOuterRadius / 2, kOuterRadius, kWidth, 0, 360,
                             &xs, &ys);
    cv::Mat positions, theirs;
    cv::merge(std::vector{AsMat(xs), AsMat(ys)}, positions);
    positions.convertTo(positions, CV_16S);

    bench.Compare([&] { ZarnImage::Warp(&source, &ours, &xs, &ys); },
                  [&] { cv::remap(AsMat(source), theirs, positions, {}, cv::INTER_NEAREST); },
                  [&] { return LargestDifference(ours, theirs) == 0; });
}

const Cases cases = {
    {"geometry/scale-rotate", [](Bench& bench) { ScaleRotate(bench, bench.grey); }},
    {"geometry/color-scale-rotate", [](Bench& bench) { ScaleRotate(bench, bench.color); }},
    {"geometry/warp", Warp},
    {"geometry/ring-warp-6000x4000", [](Bench& bench) { WarpCameraRing(bench, bench.grey); }},
    {"geometry/color-ring-warp-6000x4000", [](Bench& bench) { WarpCameraRing(bench, bench.color); }},
};

} // namespace
} // namespace Veltrane::Benchmarks
