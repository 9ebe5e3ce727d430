#include "Benchmark.h"
#include "imaging/Imaging.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Benchmarks;

namespace
{

/// An operation from the scene into one image.
template <class Image = EImageBW8, class Ours, class Peer>
void CompareImages(Bench& bench, Ours ours, Peer peer, int tolerance = 0, int margin = 0)
{
    Image result = bench.Output<Image>();
    cv::Mat theirs;
    bench.Compare([&] { ours(&result); }, [&] { peer(theirs); },
                  [&] { return LargestDifference(result, theirs, margin) <= tolerance; });
}

/// An operation on the scene and its mirror image.
template <class Peer>
void CompareOper(Bench& bench, EArithmeticLogicOperation operation, Peer peer)
{
    const EImageBW8 mirrored = bench.Output();
    cv::flip(AsMat(bench.grey), AsMat(mirrored), 1);
    CompareImages(
        bench, [&](EROIBW8* result) { ZarnImage::Oper(operation, &bench.grey, &mirrored, result); },
        [&](cv::Mat& result) { peer(AsMat(bench.grey), AsMat(mirrored), result); });
}

void Threshold(Bench& bench)
{
    CompareImages(
        bench, [&](EROIBW8* result) { ZarnImage::Threshold(&bench.grey, result, 128); },
        [&](cv::Mat& result) { cv::threshold(AsMat(bench.grey), result, 127, 255, cv::THRESH_BINARY); });
}

void Add(Bench& bench)
{
    CompareOper(bench, EArithmeticLogicOperation_Add,
                [](const cv::Mat& a, const cv::Mat& b, cv::Mat& sum) { cv::add(a, b, sum); });
}

void Subtract(Bench& bench)
{
    CompareOper(bench, EArithmeticLogicOperation_Subtract,
                [](const cv::Mat& a, const cv::Mat& b, cv::Mat& difference) { cv::subtract(a, b, difference); });
}

void AbsoluteDifference(Bench& bench)
{
    CompareOper(bench, EArithmeticLogicOperation_Compare, cv::absdiff);
}

void GainOffset(Bench& bench)
{
    constexpr float kGain = 1.25f, kOffset = -20;
    cv::Mat1b table(1, 256);
    for (int level = 0; level < 256; ++level)
        table(level) = cv::saturate_cast<uint8_t>(std::lround(kGain * level + kOffset));
    CompareImages(
        bench, [&](EROIBW8* result) { ZarnImage::GainOffset(&bench.grey, result, kGain, kOffset); },
        [&](cv::Mat& result) { cv::LUT(AsMat(bench.grey), table, result); });
}

void Histogram(Bench& bench)
{
    EBWHistogramVector ours;
    cv::Mat1f theirs;
    bench.Compare([&] { ZarnImage::Histogram(&bench.grey, &ours); },
                  [&] {
                      cv::calcHist(std::vector{AsMat(bench.grey)}, {0}, cv::noArray(), theirs, {256}, {0, 256});
                  },
                  [&] { return std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end()); });
}

void MeanAndDeviation(Bench& bench)
{
    float mean = 0, deviation = 0;
    cv::Scalar theirMean, theirDeviation;
    bench.Compare([&] { ZarnImage::PixelStdDev(&bench.grey, deviation, mean); },
                  [&] { cv::meanStdDev(AsMat(bench.grey), theirMean, theirDeviation); },
                  [&] { return std::abs(mean - theirMean[0]) + std::abs(deviation - theirDeviation[0]) < 1e-3; });
}

void ColorToGrey(Bench& bench)
{
    CompareImages(
        bench, [&](EROIBW8* result) { ZarnImage::Convert(&bench.color, result); },
        [&](cv::Mat& result) { cv::cvtColor(AsMat(bench.color), result, cv::COLOR_BGR2GRAY); }, 1);
}

void ColorThreshold(Bench& bench)
{
    CompareImages(
        bench,
        [&](EROIBW8* result) { ZarnImage::Threshold(&bench.color, result, EC24(60, 70, 80), EC24(150, 160, 170)); },
        [&](cv::Mat& result) {
            cv::inRange(AsMat(bench.color), cv::Scalar(80, 70, 60), cv::Scalar(170, 160, 150), result);
        });
}

void BilinearBayer(Bench& bench)
{
    EImageBW8 mosaic = bench.Output();
    ZarnColor::C24ToBayer(&bench.color, &mosaic);
    CompareImages<EImageC24>(
        bench, [&](EROIC24* result) { ZarnColor::BayerToC24(&mosaic, result); },
        [&](cv::Mat& result) { cv::cvtColor(AsMat(mosaic), result, cv::COLOR_BayerRGGB2BGR); }, 0, 1);
}

/// A 6-bit interpolated lookup from RGB to Lab, timed against the peer's direct conversion as a rough reference. The
/// result is checked against our own direct conversion of each pixel, which the table approximates.
void InterpolatedColorLookup(Bench& bench)
{
    constexpr int kLabTolerance = 2; // a 6-bit table keeps within two levels of the direct conversion
    EColorLookup lookup;
    lookup.SetIndexBits(6);
    lookup.SetInterpolation(true);
    lookup.ConvertFromRgb(EColorSystem_Lab);
    EImageC24 ours = bench.Output<EImageC24>();
    cv::Mat theirs;
    bench.Compare([&] { lookup.Transform(&bench.color, &ours); },
                  [&] { cv::cvtColor(AsMat(bench.color), theirs, cv::COLOR_BGR2Lab); },
                  [&] {
                      int largest = 0;
                      for (int y = 0; y < ours.GetHeight(); ++y)
                          for (int x = 0; x < ours.GetWidth(); ++x)
                          {
                              const EC24 direct =
                                  ZarnColor::ConvertFromRgb(EColorSystem_Lab, bench.color.GetPixel(x, y));
                              const EC24 looked = ours.GetPixel(x, y);
                              largest = std::max({largest, std::abs(direct.C0 - looked.C0),
                                                  std::abs(direct.C1 - looked.C1), std::abs(direct.C2 - looked.C2)});
                          }
                      return largest <= kLabTolerance;
                  });
}

const Cases cases = {
    {"point/threshold", Threshold},
    {"point/add", Add},
    {"point/subtract", Subtract},
    {"point/absolute-difference", AbsoluteDifference},
    {"point/gain-offset", GainOffset},
    {"point/histogram", Histogram},
    {"point/mean-deviation", MeanAndDeviation},
    {"point/color-to-grey", ColorToGrey},
    {"point/color-threshold", ColorThreshold},
    {"point/bayer-bilinear", BilinearBayer},
    {"point/color-lookup-interpolated", InterpolatedColorLookup},
};

} // namespace
