#include "Scale.h"

#include "imaging/Imaging.h"
#include "imaging/transforms/Resampling.h"
#include "imaging/transforms/Warp.h"

#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace Veltrane::Scale
{
namespace
{

using namespace Ambrix;

/// A destination of the scene's size, made beforehand as a user keeps it.
std::shared_ptr<EImageBW8> Destination(const EImageBW8& scene)
{
    return std::make_shared<EImageBW8>(scene.GetWidth(), scene.GetHeight());
}

constexpr int kErodeHalf = 3;

Run Erode(const EImageBW8& scene)
{
    auto ours = Destination(scene);
    return [&scene, ours] { ZarnImage::ErodeBox(&scene, ours.get(), kErodeHalf); };
}

Run PeerErode(const EImageBW8& scene)
{
    return [&scene] {
        cv::Mat theirs;
        const cv::Mat box = cv::Mat::ones(2 * kErodeHalf + 1, 2 * kErodeHalf + 1, CV_8U);
        cv::erode(AsMat(scene), theirs, box, {-1, -1}, 1, cv::BORDER_REPLICATE);
    };
}

constexpr float kCannyLow = 30, kCannyHigh = 90;

Run Canny(const EImageBW8& scene)
{
    auto detector = std::make_shared<ECannyEdgeDetector>();
    detector->SetSmoothingScale(1);
    detector->SetThresholdingMode(ECannyThresholdingMode_Absolute);
    detector->SetLowThreshold(kCannyLow);
    detector->SetHighThreshold(kCannyHigh);
    auto ours = Destination(scene);
    return [&scene, detector, ours] { detector->Apply(scene, *ours); };
}

/// The peer's blur stands for our smoothing.
Run PeerCanny(const EImageBW8& scene)
{
    return [&scene] {
        cv::Mat blurred, theirs;
        cv::GaussianBlur(AsMat(scene), blurred, {7, 7}, 1, 1, cv::BORDER_REPLICATE);
        cv::Canny(blurred, theirs, kCannyLow, kCannyHigh);
    };
}

Run Harris(const EImageBW8& scene)
{
    auto detector = std::make_shared<EHarrisCornerDetector>();
    auto points = std::make_shared<EHarrisInterestPoints>();
    return [&scene, detector, points] { detector->Apply(scene, *points); };
}

/// The settings under which the peer finds points closest to ours.
Run PeerHarris(const EImageBW8& scene)
{
    return [&scene] {
        std::vector<cv::Point2f> theirs;
        cv::goodFeaturesToTrack(AsMat(scene), theirs, 0, 0.01, 0, cv::noArray(), 3, 5, true, 0.04);
    };
}

Run Histogram(const EImageBW8& scene)
{
    auto bins = std::make_shared<EBWHistogramVector>();
    return [&scene, bins] { ZarnImage::Histogram(&scene, bins.get()); };
}

Run PeerHistogram(const EImageBW8& scene)
{
    return [&scene] {
        const cv::Mat source = AsMat(scene);
        cv::Mat bins;
        const int channel = 0, binCount = 256;
        const float range[] = {0, 256};
        const float* ranges[] = {range};
        cv::calcHist(&source, 1, &channel, cv::Mat(), bins, 1, &binCount, ranges);
    };
}

constexpr float kScale = 1.25f, kAngle = 15;

Run ScaleRotate(const EImageBW8& scene)
{
    auto ours = Destination(scene);
    return [&scene, ours] {
        const float x = static_cast<float>(scene.GetWidth()) / 2, y = static_cast<float>(scene.GetHeight()) / 2;
        ZarnImage::ScaleRotate(&scene, x, y, x, y, kScale, kScale, kAngle, ours.get(), 8);
    };
}

Run PeerScaleRotate(const EImageBW8& scene)
{
    const float x = static_cast<float>(scene.GetWidth()) / 2 - 0.5f,
                y = static_cast<float>(scene.GetHeight()) / 2 - 0.5f;
    const cv::Mat map = cv::getRotationMatrix2D({x, y}, kAngle, kScale);
    return [&scene, map] {
        cv::Mat theirs;
        cv::warpAffine(AsMat(scene), theirs, map, AsMat(scene).size());
    };
}

/// Unrolls the ring between a quarter and a half of the scene's smaller side about its middle into the scene's size:
/// each destination row follows a whole circle, and so reads from most of the source's rows.
struct RingTables
{
    EImageBW16 xs, ys;

    explicit RingTables(const EBaseROI& scene)
    {
        const int width = scene.GetWidth(), height = scene.GetHeight();
        const float outer = static_cast<float>(std::min(width, height)) / 2;
        ZarnImage::SetCircleWarp(static_cast<float>(width) / 2, static_cast<float>(height) / 2, height, outer / 2,
                                 outer, width, 0, 360, &xs, &ys);
    }
};

/// The scene in colour, made beforehand, with three equal components.
std::shared_ptr<EImageC24> ColorScene(const EImageBW8& scene)
{
    auto color = std::make_shared<EImageC24>(scene.GetWidth(), scene.GetHeight());
    cv::cvtColor(AsMat(scene), AsMat(*color), cv::COLOR_GRAY2BGR);
    return color;
}

template <class Image>
Run RingWarp(std::shared_ptr<const Image> source)
{
    auto tables = std::make_shared<RingTables>(*source);
    auto ours = std::make_shared<Image>(source->GetWidth(), source->GetHeight());
    return [source, tables, ours] { ZarnImage::Warp(source.get(), ours.get(), &tables->xs, &tables->ys); };
}

/// The peer's table in its fastest form, and its output, made beforehand as ours are.
Run PeerRingWarp(std::shared_ptr<const EBaseROI> source)
{
    const RingTables tables(*source);
    auto positions = std::make_shared<cv::Mat>();
    cv::merge(std::vector{AsMat(tables.xs), AsMat(tables.ys)}, *positions);
    positions->convertTo(*positions, CV_16S);
    auto theirs = std::make_shared<cv::Mat>(positions->size(), AsMat(*source).type());
    return [source, positions, theirs] { cv::remap(AsMat(*source), *theirs, *positions, {}, cv::INTER_NEAREST); };
}

/// The scene is kept alive by the case's caller.
std::shared_ptr<const EImageBW8> Borrowed(const EImageBW8& scene)
{
    return {std::shared_ptr<const EImageBW8>(), &scene};
}

/// A file of this process's own, removed with the last copy of the run.
struct ScratchFile
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("scale-" + std::to_string(getpid()) + ".bmp");

    ScratchFile() = default;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() { std::filesystem::remove(path); }
};

/// Each call loads into a fresh image, as opening a file does.
Run LoadBmp(const EImageBW8& scene)
{
    auto file = std::make_shared<ScratchFile>();
    scene.Save(file->path.string(), EImageFileType_Bmp);
    return [file] {
        EImageBW8 loaded;
        loaded.Load(file->path.string());
    };
}

Run SaveBmp(const EImageBW8& scene)
{
    auto file = std::make_shared<ScratchFile>();
    return [&scene, file] { scene.Save(file->path.string(), EImageFileType_Bmp); };
}

const Cases cases = {
    {"filter/erode-box-7", Input::Photo, Erode, PeerErode},
    {"filter/canny", Input::Photo, Canny, PeerCanny},
    {"filter/harris", Input::Photo, Harris, PeerHarris},
    {"filter/histogram", Input::Photo, Histogram, PeerHistogram},
    {"geometry/scale-rotate", Input::Photo, ScaleRotate, PeerScaleRotate},
    {"geometry/ring-warp", Input::Photo, [](const EImageBW8& scene) { return RingWarp<EImageBW8>(Borrowed(scene)); },
     [](const EImageBW8& scene) { return PeerRingWarp(Borrowed(scene)); }},
    {"geometry/ring-warp-noise", Input::Noise,
     [](const EImageBW8& scene) { return RingWarp<EImageBW8>(Borrowed(scene)); },
     [](const EImageBW8& scene) { return PeerRingWarp(Borrowed(scene)); }},
    {"geometry/color-ring-warp", Input::Photo,
     [](const EImageBW8& scene) { return RingWarp<EImageC24>(ColorScene(scene)); },
     [](const EImageBW8& scene) { return PeerRingWarp(ColorScene(scene)); }},
    {"file/bmp-load", Input::Photo, LoadBmp, {}},
    {"file/bmp-save", Input::Photo, SaveBmp, {}},
};

} // namespace
} // namespace Veltrane::Scale
