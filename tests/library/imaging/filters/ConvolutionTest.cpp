#include "imaging/filters/Convolution.h"

#include "support/Mats.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace ZarnImage;

using Reference = std::function<cv::Mat(const cv::Mat&)>;

/// A filter in both pixel types, and what it must give exactly.
struct FilterCase
{
    std::string name;
    std::function<void(const EROIBW8*, EROIBW8*)> grey;
    std::function<void(const EROIC24*, EROIC24*)> color;
    Reference reference;

    void operator()(const EROIBW8* source, EROIBW8* destination) const { grey(source, destination); }
    void operator()(const EROIC24* source, EROIC24* destination) const { color(source, destination); }
};

#define FILTER(function, ...)                                                                                          \
#function " " #__VA_ARGS__, [=](auto* from, auto* to) { function(from, to __VA_OPT__(, ) __VA_ARGS__); }, [=       \
    ](auto* from, auto* to) { function(from, to __VA_OPT__(, ) __VA_ARGS__); }

cv::Mat Rounded(const cv::Mat& values)
{
    cv::Mat levels;
    values.convertTo(levels, CV_8U);
    return levels;
}

/// The values have no digits finer than 1/16.
cv::Mat Truncated(const cv::Mat& values)
{
    return Rounded(values - cv::Scalar::all(0.49));
}

cv::Mat Correlate(const cv::Mat& source, cv::Matx33d weights)
{
    cv::Mat sums;
    cv::filter2D(source, sums, CV_64F, weights, {-1, -1}, 0, cv::BORDER_REPLICATE);
    return sums;
}

Reference Linear(cv::Matx33d weights)
{
    return [=](const cv::Mat& source) { return Correlate(source, weights); };
}

Reference Magnitude(cv::Matx33d first, cv::Matx33d second = {})
{
    return [=](const cv::Mat& source) -> cv::Mat {
        return cv::abs(Correlate(source, first)) + cv::abs(Correlate(source, second));
    };
}

cv::Mat NeighboursMean(const cv::Mat& source)
{
    const cv::Mat mean = Correlate(source, cv::Matx33d(1, 1, 1, 1, 0, 1, 1, 1, 1) / 8.0);
    return source.channels() == 1 ? Truncated(mean) : mean;
}

cv::Mat MedianOfNine(const cv::Mat& source)
{
    cv::Mat median;
    cv::medianBlur(source, median, 3);
    return median;
}

cv::Mat Separable(const cv::Mat& source, const cv::Mat& across, const cv::Mat& down)
{
    cv::Mat sums;
    cv::sepFilter2D(source, sums, CV_64F, across, down, {-1, -1}, 0, cv::BORDER_REPLICATE);
    return sums;
}

Reference Box(int width, int height)
{
    return [=](const cv::Mat& source) -> cv::Mat {
        return Separable(source, cv::Mat::ones(width, 1, CV_64F), cv::Mat::ones(height, 1, CV_64F)) / (width * height);
    };
}

cv::Mat BinomialTaps(int halfSize)
{
    std::vector<double> taps{1};
    for (int i = 0; i < 2 * halfSize; ++i)
    {
        taps.push_back(0);
        std::adjacent_difference(taps.begin(), taps.end(), taps.begin(), std::plus<>());
    }
    return cv::Mat(taps) / std::ldexp(1, 2 * halfSize);
}

Reference Binomial(int halfWidth, int halfHeight)
{
    return [=](const cv::Mat& source) {
        const auto finish = [&](const cv::Mat& sums, int halfSize) {
            return source.channels() == 1 && halfSize <= 2 ? Truncated(sums) : Rounded(sums);
        };
        const cv::Mat rows = finish(Separable(source, BinomialTaps(halfWidth), BinomialTaps(0)), halfWidth);
        return finish(Separable(rows, BinomialTaps(0), BinomialTaps(halfHeight)), halfHeight);
    };
}

EKernel KernelOf(const cv::Mat_<float>& coefficients)
{
    EKernel kernel;
    kernel.SetSize(static_cast<int16_t>(coefficients.cols), static_cast<int16_t>(coefficients.rows));
    for (int y = 0; y < coefficients.rows; ++y)
        for (int x = 0; x < coefficients.cols; ++x)
            kernel.SetKernelData(x, y, coefficients(y, x));
    return kernel;
}

/// Even sizes, a negative sum, an offset, and settings of which only the low bits count. The scale is -1/4.
FilterCase UserKernelCase(EKernelRectifier rectifier)
{
    const cv::Mat_<float> coefficients({2, 4}, {1, -7, 0, 3, 2, -5, 4, -6});
    EKernel kernel = KernelOf(coefficients);
    kernel.SetGain(2);
    kernel.SetOffset(0x10000 - 201);
    kernel.SetOutsideValue(300);
    kernel.SetRectifier(rectifier);
    return {FILTER(ConvolKernel, &kernel), [=](const cv::Mat& source) -> cv::Mat {
                cv::Mat padded, sums;
                cv::copyMakeBorder(source, padded, 1, 0, 2, 1, cv::BORDER_CONSTANT, cv::Scalar::all(44));
                cv::filter2D(padded, sums, CV_16S, coefficients / -4, {0, 0});
                sums = sums(cv::Rect({}, source.size())) - cv::Scalar::all(201);
                if (rectifier == EKernelRectifier_Absolute)
                    return cv::abs(sums);
                return rectifier == EKernelRectifier_KeepNegative ? cv::Mat(-sums) : sums;
            }};
}

std::vector<FilterCase> FilterCases()
{
    const cv::Matx33d sobel(-1, 0, 1, -2, 0, 2, -1, 0, 1), prewitt(-1, 0, 1, -1, 0, 1, -1, 0, 1);
    const cv::Matx33d gradient(0, 0, 0, -1, 0, 1, 0, 0, 0), laplacian(0, 0, 0, 1, -2, 1, 0, 0, 0);
    const cv::Matx33d gaussian = cv::Matx33d(1, 2, 1, 2, 4, 2, 1, 2, 1) / 16.0;
    return {
        {FILTER(ConvolLowpass1), Box(3, 3)},
        {FILTER(ConvolLowpass2), NeighboursMean},
        {FILTER(ConvolLowpass3), Linear(gaussian)},
        {FILTER(ConvolHighpass1), Magnitude({0, -1, 0, -1, 5, -1, 0, -1, 0})},
        {FILTER(ConvolHighpass2), Linear({-1, -1, -1, -1, 9, -1, -1, -1, -1})},
        {FILTER(ConvolLaplacian4), Magnitude({0, 1, 0, 1, -4, 1, 0, 1, 0})},
        {FILTER(ConvolLaplacian8), Magnitude({1, 1, 1, 1, -8, 1, 1, 1, 1})},
        {FILTER(ConvolLaplacianX), Magnitude(laplacian)},
        {FILTER(ConvolLaplacianY), Magnitude(laplacian.t())},
        {FILTER(ConvolGradientX), Magnitude(gradient)},
        {FILTER(ConvolGradientY), Magnitude(gradient.t())},
        {FILTER(ConvolGradient), Magnitude(gradient, gradient.t())},
        {FILTER(ConvolSobelX), Magnitude(sobel)},
        {FILTER(ConvolSobelY), Magnitude(sobel.t())},
        {FILTER(ConvolSobel), Magnitude(sobel, sobel.t())},
        {FILTER(ConvolPrewittX), Magnitude(prewitt)},
        {FILTER(ConvolPrewittY), Magnitude(prewitt.t())},
        {FILTER(ConvolPrewitt), Magnitude(prewitt, prewitt.t())},
        {FILTER(ConvolRoberts), Magnitude({0, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 0, 0, 0, -1, 0, 0, 0, 1})},
        {FILTER(Median), MedianOfNine},
        {FILTER(ConvolUniform, 0), Box(1, 1)},
        {FILTER(ConvolUniform, 2, 0), Box(5, 1)},
        {FILTER(ConvolUniform, 7), Box(15, 15)},
        {FILTER(ConvolUniform, 7, 8), Box(15, 17)},
        {FILTER(ConvolUniform, 50, 3), Box(101, 7)},
        {FILTER(ConvolUniform, 8, 130), Box(17, 261)},
        {FILTER(ConvolUniform, 100, 100), Box(201, 201)},
        {FILTER(ConvolGaussian, 1), Linear(gaussian)},
        {FILTER(ConvolGaussian, 2), Binomial(2, 2)},
        {FILTER(ConvolGaussian, 0, 3), Binomial(0, 3)},
        {FILTER(ConvolGaussian, 4, 1), Binomial(4, 1)},
        {FILTER(ConvolGaussian, 5, 11), Binomial(5, 11)},
        UserKernelCase(EKernelRectifier_KeepPositive),
        UserKernelCase(EKernelRectifier_KeepNegative),
        UserKernelCase(EKernelRectifier_Absolute),
    };
}

template <class Pixel>
void ExpectReference(const FilterCase& filter, int width, int height, int tolerance = 0)
{
    const auto source = RandomImage<Pixel>(width, height);
    EImage<Pixel> result(width, height);
    filter(&source, &result);
    EXPECT_LE(cv::norm(AsMat(result), Rounded(filter.reference(AsMat(source))), cv::NORM_INF), tolerance)
        << filter.name << " on " << width << " x " << height << " x " << source.GetPlanesPerPixel();
}

/// Filters an unaligned ROI into one at an offset in the same image, and looks at every pixel of that image.
template <class Pixel>
void ExpectOnlyDestinationChanges(const FilterCase& filter, int width, int shiftY)
{
    constexpr int kHeight = 5;
    const auto before = RandomImage<Pixel>(width + 4, 2 * kHeight + 2);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the expected image is written through its matrix
    auto expected = before, image = before;
    const EROI<Pixel> source(&image, 3, 1, width, kHeight);
    EROI<Pixel> destination(&image, shiftY ? 1 : 3, 1 + shiftY, width, kHeight);
    Rounded(filter.reference(AsMat(source).clone()))
        .copyTo(AsMat(expected)({destination.GetOrgX(), destination.GetOrgY(), width, kHeight}));

    filter(&source, shiftY ? &destination : nullptr);
    EXPECT_TRUE(SamePixels(image, expected)) << filter.name << ", width " << width << ", shift " << shiftY;
}

TEST(Convolution, EqualsTheReferenceOnWholeImages)
{
    for (const FilterCase& filter : FilterCases())
    {
        for (const cv::Size size : {cv::Size(1, 1), {33, 1}, {33, 17}})
        {
            ExpectReference<EBW8>(filter, size.width, size.height);
            ExpectReference<EC24>(filter, size.width, size.height);
        }
        ExpectReference<EBW8>(filter, 640, 480);
    }
}

TEST(Convolution, EveryInstructionSetGivesTheSameBitsInPlaceOverlappingAndApart)
{
    const std::vector<FilterCase> filters = FilterCases();
    ForEachInstructionSet([&] {
        for (const FilterCase& filter : filters)
            for (const auto& [width, shiftY] : {std::pair(1, 5), {15, 0}, {17, 2}, {33, 5}, {70, 5}})
            {
                ExpectOnlyDestinationChanges<EBW8>(filter, width, shiftY);
                ExpectOnlyDestinationChanges<EC24>(filter, width, shiftY);
            }
    });
}

TEST(Convolution, WideGaussiansNeitherOverflowNorDrift)
{
    const auto white = MakeImage(40, 9, [](int, int) { return 255; });
    const auto colorWhite = MakeImage<EC24>(40, 9, [](int, int) { return EC24(255, 255, 255); });
    ForEachInstructionSet([&] {
        for (const int halfSize : {4, 11, 12, 16, 100})
        {
            auto grey = white;
            auto color = colorWhite;
            ConvolGaussian(&grey, nullptr, halfSize);
            ConvolGaussian(&color, nullptr, halfSize);
            EXPECT_TRUE(SamePixels(grey, white)) << halfSize;
            EXPECT_TRUE(SamePixels(color, colorWhite)) << halfSize;
        }
        ExpectReference<EC24>({FILTER(ConvolGaussian, 100, 16), Binomial(100, 16)}, 45, 20);
    });

    auto widest = white;
    ConvolGaussian(&widest, nullptr, 32767);
    EXPECT_TRUE(SamePixels(widest, white));
}

TEST(Convolution, HugeBoxesDoNotOverflow)
{
    // Just below and above the area at which the sums leave 31 bits, and the largest that the studio offers.
    const auto source = MakeImage<EC24>(2, 1, [](int x, int) { return EC24(255, x ? 255 : 0, x ? 1 : 0); });
    const auto expected = MakeImage<EC24>(2, 1, [](int x, int) { return EC24(255, x ? 128 : 127, x ? 1 : 0); });
    for (const int halfSize : {1447, 1448, 32767})
    {
        EImageC24 result(2, 1);
        ConvolUniform(&source, &result, halfSize);
        EXPECT_TRUE(SamePixels(result, expected)) << halfSize;
    }
}

TEST(Convolution, PredefinedKernelsAgreeWithTheFixedFilters)
{
    using Fixed = std::function<void(const EROIBW8*, EROIBW8*)>;
    const auto smooth = [](void (*filter)(const EROIBW8*, EROIBW8*, int, int), int halfSize) -> Fixed {
        return [=](const EROIBW8* from, EROIBW8* to) { filter(from, to, halfSize, halfSize); };
    };
    const auto fixed = [](void (*filter)(const EROIBW8*, EROIBW8*)) -> Fixed { return filter; };
    const std::tuple<int, Fixed, int> cases[] = {
        {4, fixed(ConvolSobelX), 0},        {5, fixed(ConvolSobelY), 0},       {6, fixed(ConvolPrewittX), 0},
        {7, fixed(ConvolPrewittY), 0},      {8, fixed(ConvolLaplacian4), 0},   {9, fixed(ConvolLaplacian8), 0},
        {10, fixed(ConvolLowpass1), 0},     {11, fixed(ConvolLowpass2), 1},    {12, fixed(ConvolLowpass3), 0},
        {13, fixed(ConvolHighpass1), 0},    {14, fixed(ConvolHighpass2), 0},   {18, smooth(ConvolUniform, 1), 0},
        {19, smooth(ConvolGaussian, 1), 0}, {20, smooth(ConvolUniform, 2), 0}, {21, smooth(ConvolGaussian, 2), 2},
        {22, smooth(ConvolGaussian, 3), 1}, {23, smooth(ConvolUniform, 3), 0}, {24, fixed(ConvolLaplacianX), 0},
        {25, fixed(ConvolLaplacianY), 0},   {27, fixed(ConvolGradientX), 0},   {28, fixed(ConvolGradientY), 0}};

    const EImageBW8 source = RandomImage(30, 20);
    EImageBW8 actual(30, 20), expected(30, 20);
    for (const auto& [code, filter, tolerance] : cases)
    {
        EKernel kernel(code);
        if (code != EKernelType_Highpass2)
            kernel.SetRectifier(EKernelRectifier_Absolute);
        ConvolSymmetricKernel(&source, &actual, &kernel);
        filter(&source, &expected);
        EXPECT_TRUE(SamePixels(EROIBW8(&actual, 3, 3, 24, 14), EROIBW8(&expected, 3, 3, 24, 14), tolerance)) << code;
    }

    for (const int code : {1, 2, 3})
    {
        const EKernel kernel(code);
        ConvolKernel(&source, &actual, &kernel);
        EXPECT_TRUE(SamePixels(actual, EImageBW8(30, 20))) << code;
    }
}

TEST(Convolution, KernelSumsSaturateBeforeTheOffset)
{
    const auto source = MakeImage(3, 1, [](int x, int) { return x * 100; });
    EKernel kernel = KernelOf(cv::Mat_<float>(1, 1, 1.0f));
    kernel.SetGain(1e20f);
    ForEachInstructionSet([&] {
        for (const auto& [offset, level] : {std::pair(-32700, 67), {32767, 255}})
        {
            EImageBW8 result(3, 1);
            kernel.SetOffset(offset);
            ConvolKernel(&source, &result, &kernel);
            EXPECT_EQ(result.GetPixel(2, 0), EBW8(level));
        }
    });
}

TEST(Convolution, RefusesBadArgumentsBeforeWriting)
{
    const EImageBW8 before = RandomImage(8, 8);
    EImageBW8 image = before, unsized, smaller(4, 4);
    EROIBW8 outside(&image, 4, 4, 8, 8), empty(&image, 0, 0, 0, 0);
    EXPECT_ERROR(ConvolSobel(nullptr, &image), EError_NullPointer);
    EXPECT_ERROR(ConvolSobel(&unsized, &image), EError_NoImageMemory);
    EXPECT_ERROR(ConvolSobel(&image, &unsized), EError_NoImageMemory);
    EXPECT_ERROR(ConvolSobel(&smaller, &image), EError_ImageSizeMismatch);
    EXPECT_ERROR(ConvolSobel(&empty, &image), EError_ImageSizeMismatch);
    EXPECT_ERROR(ConvolSobel(&image, &outside), EError_RoiOutsideImage);
    EXPECT_ERROR(ConvolSobel(&empty), EError_Ok);
    EXPECT_ERROR(ConvolUniform(&image, nullptr, -1), EError_ParametersOutOfRange);
    EXPECT_ERROR(ConvolGaussian(&image, nullptr, 1, -2), EError_ParametersOutOfRange);

    EKernel kernel;
    EXPECT_ERROR(ConvolKernel(&image, nullptr, nullptr), EError_NullPointer);
    EXPECT_ERROR(ConvolKernel(&image, nullptr, &kernel), EError_InvalidKernelSize);
    kernel.SetSize(3, 3);
    kernel.SetRectifier(static_cast<EKernelRectifier>(4));
    EXPECT_ERROR(ConvolKernel(&image, nullptr, &kernel), EError_ParametersOutOfRange);
    EXPECT_TRUE(SamePixels(image, before));
}

TEST(EKernel, ResizingResetsTheCoefficientsAndAccessIsChecked)
{
    EKernel kernel;
    EXPECT_ERROR(kernel.GetKernelData(0, 0), EError_KernelNotAllocated);
    kernel.SetSizeX(5);
    kernel.SetSizeY(3);
    kernel.SetKernelData(4, 2, 7);
    EXPECT_EQ(kernel.GetKernelData(4, 2), 7);
    EXPECT_ERROR(kernel.GetKernelData(5, 3), EError_Parameter1OutOfRange);
    EXPECT_ERROR(kernel.SetKernelData(2, 4, 0), EError_Parameter2OutOfRange);
    EXPECT_ERROR(kernel.SetSize(3, -1), EError_Parameter2OutOfRange);
    kernel.SetSize(3, 5);
    EXPECT_EQ(kernel.GetKernelData(2, 4), 1);

    // Numbers that no weighted sum can use, and a size past the library's 2 GB block: refused, and nothing changes.
    EXPECT_ERROR(kernel.SetKernelData(1, 1, NAN), EError_Parameter3OutOfRange);
    EXPECT_ERROR(kernel.SetKernelData(1, 1, INFINITY), EError_Parameter3OutOfRange);
    EXPECT_ERROR(kernel.SetGain(NAN), EError_Parameter1OutOfRange);
    EXPECT_ERROR(kernel.SetSize(32767, 32767), EError_InvalidKernelSize);
    EXPECT_ERROR(kernel.Reserve(UINT32_MAX), EError_InvalidKernelSize);
    EXPECT_EQ(kernel.GetSizeX() * 10 + kernel.GetSizeY(), 35);
    EXPECT_EQ(kernel.GetKernelData(1, 1), 1);
    EXPECT_EQ(kernel.GetGain(), 1);

    for (const int code : {0, 15, 16, 17, 26, 29, 30})
        EXPECT_ERROR(EKernel{code}, EError_Parameter1OutOfRange);
}

} // namespace
} // namespace Veltrane::Testing
