#include "Benchmark.h"

#include "imaging/filters/Convolution.h"

namespace Veltrane::Benchmarks
{
namespace
{

using namespace Ambrix;

constexpr auto kBorder = cv::BORDER_REPLICATE;
const cv::Point kCentered{-1, -1};

template <class Image>
void Gaussian(Bench& bench, const Image& source, int halfSize)
{
    // The deviation of the binomial weights. Up to 5 x 5 the peer has those very weights, and its fastest code.
    const double sigma = halfSize <= 2 ? 0 : std::sqrt(halfSize / 2.0);
    const cv::Size size(2 * halfSize + 1, 2 * halfSize + 1);
    auto ours = bench.Output<Image>();
    cv::Mat theirs;
    bench.Compare([&] { ZarnImage::ConvolGaussian(&source, &ours, halfSize); },
                  [&] { cv::GaussianBlur(AsMat(source), theirs, size, sigma, sigma, kBorder); },
                  [&] { return LargestDifference(ours, theirs) <= 3; });
}

void Uniform(Bench& bench, int halfSize)
{
    const cv::Size size(2 * halfSize + 1, 2 * halfSize + 1);
    EImageBW8 ours = bench.Output();
    cv::Mat theirs;
    bench.Compare([&] { ZarnImage::ConvolUniform(&bench.grey, &ours, halfSize); },
                  [&] { cv::blur(AsMat(bench.grey), theirs, size, kCentered, kBorder); },
                  [&] { return LargestDifference(ours, theirs) <= 1; });
}

void Median(Bench& bench)
{
    EImageBW8 ours = bench.Output();
    cv::Mat theirs;
    bench.Compare([&] { ZarnImage::Median(&bench.grey, &ours); }, [&] { cv::medianBlur(AsMat(bench.grey), theirs, 3); },
                  [&] { return LargestDifference(ours, theirs) == 0; });
}

/// The peer is timed without the absolute value, which costs it a second pass.
void SobelX(Bench& bench)
{
    EImageBW8 ours = bench.Output();
    cv::Mat derivative, theirs;
    bench.Compare([&] { ZarnImage::ConvolSobelX(&bench.grey, &ours); },
                  [&] { cv::Sobel(AsMat(bench.grey), derivative, CV_16S, 1, 0, 3, 1, 0, kBorder); },
                  [&] {
                      cv::convertScaleAbs(derivative, theirs);
                      return LargestDifference(ours, theirs) == 0;
                  });
}

void UserKernel(Bench& bench)
{
    constexpr int kSize = 7;
    cv::Mat_<float> weights(kSize, kSize);
    cv::RNG(1).fill(weights, cv::RNG::UNIFORM, -1, 3);
    weights /= cv::sum(weights)[0];
    EKernel kernel;
    kernel.SetSize(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            kernel.SetKernelData(x, y, weights(y, x));

    EImageBW8 ours = bench.Output();
    cv::Mat theirs;
    bench.Compare([&] { ZarnImage::ConvolKernel(&bench.grey, &ours, &kernel); },
                  [&] { cv::filter2D(AsMat(bench.grey), theirs, CV_8U, weights, kCentered, 0, cv::BORDER_CONSTANT); },
                  [&] { return LargestDifference(ours, theirs) <= 1; });
}

const Cases cases = {
    {"filter/gaussian-3x3", [](Bench& bench) { Gaussian(bench, bench.grey, 1); }},
    {"filter/gaussian-5x5", [](Bench& bench) { Gaussian(bench, bench.grey, 2); }},
    {"filter/gaussian-15x15", [](Bench& bench) { Gaussian(bench, bench.grey, 7); }},
    {"filter/color-gaussian-5x5", [](Bench& bench) { Gaussian(bench, bench.color, 2); }},
    {"filter/uniform-3x3", [](Bench& bench) { Uniform(bench, 1); }},
    {"filter/uniform-15x15", [](Bench& bench) { Uniform(bench, 7); }},
    {"filter/uniform-101x101", [](Bench& bench) { Uniform(bench, 50); }},
    {"filter/median-3x3", Median},
    {"filter/sobel-x", SobelX},
    {"filter/kernel-7x7", UserKernel},
};

} // namespace
} // namespace Veltrane::Benchmarks
