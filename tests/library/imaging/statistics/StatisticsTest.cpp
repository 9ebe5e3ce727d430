#include "imaging/point/Arithmetic.h"
#include "imaging/point/Thresholds.h"
#include "imaging/statistics/PixelStatistics.h"
#include "imaging/statistics/Profiles.h"
#include "imaging/statistics/engine/BlockStatistics.h"
#include "support/Images.h"

#include <gmock/gmock.h>
#include <opencv2/imgproc.hpp>

#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnImage;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

namespace
{

constexpr int kWidth = 151, kHeight = 9;

EBWHistogramVector HistogramOf(std::initializer_list<std::pair<int, uint32_t>> bins, int binCount = kGreyLevels)
{
    EBWHistogramVector histogram;
    histogram.SetNumElements(binCount);
    for (const auto& [level, count] : bins)
        histogram[level] = count;
    return histogram;
}

template <class Element>
std::vector<Element> Elements(const VectorTemplate<Element>& vector)
{
    return {vector.begin(), vector.end()};
}

/// The pixels under a mask, in one row.
template <class Pixel>
EImage<Pixel> CopiedOut(const EROI<Pixel>& source, const EROIBW8& mask)
{
    std::vector<Pixel> pixels;
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
            if (mask.GetPixel(x, y).Value)
                pixels.push_back(source.GetPixel(x, y));
    return MakeImage<Pixel>(pixels.size(), 1, [&](int x, int) { return pixels[x]; });
}

/// Minimum, maximum, average, variance, deviation and the three counts.
std::vector<float> StatisticsOf(const EROIBW8& source, const EROIBW8* mask)
{
    EBW8 minimum(1), maximum(1), sameMinimum(2), sameMaximum(2);
    float average = -1, variance = -1, deviation = -1, sameAverage = -2;
    int below = -1, between = -1, above = -1;
    PixelStat(&source, mask, minimum, maximum, average);
    PixelMin(&source, mask, sameMinimum);
    PixelMax(&source, mask, sameMaximum);
    PixelVariance(&source, mask, variance, sameAverage);
    PixelStdDev(&source, mask, deviation, sameAverage);
    PixelCount(&source, mask, 50, 127, below, between, above);
    EXPECT_EQ(std::tie(sameMinimum, sameMaximum, sameAverage), std::tie(minimum, maximum, average));
    return {1.f * minimum.Value, 1.f * maximum.Value, average,       variance,
            deviation,           1.f * below,         1.f * between, 1.f * above};
}

/// Variances, covariances, averages, deviations and correlations.
std::vector<float> StatisticsOf(const EROIC24& source, const EROIBW8* mask)
{
    std::vector<float> v(15, -1);
    PixelVariance(&source, mask, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    PixelStdDev(&source, mask, v[9], v[10], v[11], v[12], v[13], v[14], v[6], v[7], v[8]);
    float red = -1, green = -1, blue = -1;
    PixelAverage(&source, mask, red, green, blue);
    EXPECT_EQ(std::tie(red, green, blue), std::tie(v[6], v[7], v[8]));
    return v;
}

} // namespace

TEST(PixelStatistics, AgreeWithAnIndependentLibrary)
{
    EImageBW8 image = RandomImage(kWidth + 3, kHeight);
    for (int width : {5, 16, 64, kWidth})
    {
        const EROIBW8 roi(&image, 3, 1, width, 3);
        const cv::Mat peer(3, width, CV_8U, roi.PixelAt(0, 0), roi.GetRowPitch());
        double minimum = 0, maximum = 0;
        cv::Point peak;
        cv::Scalar mean, deviation;
        cv::minMaxLoc(peer, &minimum, &maximum, nullptr, &peak);
        cv::meanStdDev(peer, mean, deviation);
        const double below = cv::countNonZero(peer < 50), above = cv::countNonZero(peer > 127);
        const std::vector expected{
            minimum, maximum, mean[0], deviation[0] * deviation[0], deviation[0], below, 3 * width - below - above,
            above};

        ForEachInstructionSet([&] {
            EXPECT_THAT(StatisticsOf(roi, nullptr), Pointwise(FloatNear(1e-3f), expected));
            EXPECT_DOUBLE_EQ(IPPEngine::NormL2BW8(PixelView(roi)), cv::norm(peer));
            uint8_t highest = 0;
            cv::Point found;
            EXPECT_EQ(MaxIndexBW8(peer.data, roi.GetRowPitch(), width, 3, highest, found.x, found.y), 0);
            EXPECT_EQ(std::tie(highest, found), std::tie(maximum, peak));
        });
    }
}

TEST(PixelStatistics, DoNotOverflowOrCancelOnALongBrightRow)
{
    EImageBW8 image(200'000, 1);
    Fill(&image, 255);
    image.SetPixel(254, 77, 0);
    float variance = 0, average = 0;
    PixelVariance(&image, variance, average);
    EXPECT_NEAR(variance, 1 / 200'000.0, 1e-10);
}

TEST(PixelStatistics, RelateColourComponentsInPairs)
{
    const EImageC24 image = MakeImage<EC24>(2, 1, [](int x, int) { return EC24(10 + 4 * x, 100 - 6 * x, 7); });
    EXPECT_THAT(StatisticsOf(image, nullptr), ElementsAre(4, 9, 0, -6, 0, 0, 12, 97, 7, 2, 3, 0, -1, 0, 0));
    const EImageC24 turned = MakeImage<EC24>(2, 1, [](int x, int) { return EC24(2 * x, 4 * x, 10 - 10 * x); });
    EXPECT_THAT(StatisticsOf(turned, nullptr), ElementsAre(1, 4, 25, 2, -10, -5, 1, 2, 5, 1, 2, 5, 1, -1, -1));
}

TEST(PixelStatistics, UnderAMaskAreThoseOfThePixelsCopiedOut)
{
    const EImageBW8 grey = RandomImage(kWidth, kHeight, 1), none(kWidth, kHeight), small(3, 3);
    const EImageC24 color = RandomImage<EC24>(kWidth, kHeight, 2);
    const EImageBW8 mask = MakeImage(kWidth, kHeight, [&](int x, int y) {
        const int level = grey.GetPixel(x, y).Value;
        return level > 20 && level < 240 ? (x + y) % 3 * 64 : 0;
    });
    const EImageBW8 selected = CopiedOut(grey, mask);
    EXPECT_EQ(StatisticsOf(grey, &mask), StatisticsOf(selected, nullptr));
    EXPECT_EQ(StatisticsOf(color, &mask), StatisticsOf(CopiedOut(color, mask), nullptr));
    EXPECT_EQ(AutoThreshold(&grey, &mask, EThresholdMode_Relative, 0.1f),
              AutoThreshold(&selected, EThresholdMode_Relative, 0.1f));

    EXPECT_EQ(StatisticsOf(grey, &none), std::vector<float>(8));
    EXPECT_EQ(StatisticsOf(color, &none), std::vector<float>(15));
    EXPECT_EQ(AutoThreshold(&grey, &none, EThresholdMode_Relative), EBW8(0));
    EXPECT_ERROR(StatisticsOf(color, &small), EError_ImageSizeMismatch);
}

// Each pixel falls in one of the three counts, wherever the levels lie; levels that are reversed, which would count
// the pixels between them twice, are refused.
TEST(PixelCount, CountsEachPixelOnceOrRefusesReversedLevels)
{
    const EImageBW8 source = MakeImage(4, 1, [](int x, int) { return std::array{10, 100, 150, 200}[x]; });
    const EImageBW8 mask = MakeImage(4, 1, [](int x, int) { return x == 2 ? 0 : 255; });
    for (const EROIBW8* selection : {static_cast<const EROIBW8*>(nullptr), static_cast<const EROIBW8*>(&mask)})
        for (int low = -2; low <= 258; low += 4)
            for (int high = -3; high <= 258; high += 5)
            {
                int below = -1, between = -1, above = -1;
                const EError error = ErrorOf([&] { PixelCount(&source, selection, low, high, below, between, above); });
                if (low > high)
                {
                    ASSERT_EQ(error, EError_ParametersOutOfRange) << low << " " << high;
                    ASSERT_EQ(selection ? EError_ParametersOutOfRange
                                        : ErrorOf([&] { PixelCount(&source, low, high, below, between, above); }),
                              EError_ParametersOutOfRange);
                    continue;
                }
                std::array<int, 3> expected = {};
                for (int x = 0; x < 4; ++x)
                    if (!selection || mask.GetPixel(x, 0).Value != 0)
                    {
                        const int level = source.GetPixel(x, 0).Value;
                        ++expected[level < low ? 0 : level <= high ? 1 : 2];
                    }
                ASSERT_EQ(error, EError_Ok);
                ASSERT_EQ((std::array{below, between, above}), expected) << low << " " << high;
            }
}

TEST(GravityCenter, GivesEverySelectedPixelTheSameWeight)
{
    EImageBW8 image(20, 20), mask(10, 10);
    EROIBW8 roi(&image, 5, 5, 10, 10);
    roi.SetPixel(100, 2, 1);
    roi.SetPixel(255, 7, 9);
    roi.SetPixel(99, 0, 0);
    float x = -1, y = -1;
    GravityCenter(&roi, 100, x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(4.5f, 5.f));
    GravityCenter(&roi, &mask, 100, x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(0.f, 0.f));
    mask.SetPixel(2, 7, 9);
    GravityCenter(&roi, &mask, 100, x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(7.f, 9.f));
}

bool SameBins(const EBWHistogramVector& histogram, const EBWHistogramVector& expected)
{
    return std::equal(histogram.begin(), histogram.end(), expected.begin(), expected.end());
}

/// Counted one pixel at a time.
EBWHistogramVector PlainHistogram(const EROIBW8& roi, const EROIBW8* mask = nullptr)
{
    EBWHistogramVector histogram = HistogramOf({});
    for (int y = 0; y < roi.GetHeight(); ++y)
        for (int x = 0; x < roi.GetWidth(); ++x)
            histogram[roi.GetPixel(x, y).Value] += !mask || mask->GetPixel(x, y).Value != 0;
    return histogram;
}

/// Small images, and those of a megapixel and more, which are counted another way; rows of odd lengths, a ROI whose
/// rows have gaps between them, a single level, and a mask.
TEST(Histogram, CountsEveryPixelOfSmallAndLargeImages)
{
    EImageBW8 large = RandomImage(1031, 1030, 5);
    const EImageBW8 small = RandomImage(151, 9, 6);
    const EImageBW8 flat = MakeImage(1024, 1024, [](int, int) { return 255; }), mask = RandomImage(151, 9, 7);
    const EROIBW8 part(&large, 3, 1, 1027, 1025);
    EBWHistogramVector histogram;
    for (const EROIBW8* roi : std::initializer_list<const EROIBW8*>{&large, &small, &flat, &part})
    {
        Histogram(roi, &histogram);
        EXPECT_TRUE(SameBins(histogram, PlainHistogram(*roi))) << roi->GetWidth();
    }
    Histogram(&flat, &histogram);
    EXPECT_EQ(histogram[255], 1024u * 1024);
    Histogram(&small, &mask, &histogram);
    EXPECT_TRUE(SameBins(histogram, PlainHistogram(small, &mask)));
}

TEST(Histogram, CountsSixteenBitLevels)
{
    const uint16_t levels[] = {0, 0, 300, 300, 4096, 65535};
    const EImageBW16 image = MakeImage<EBW16>(3, 2, [&](int x, int y) { return levels[3 * y + x]; });
    const EImageBW8 mask = MakeImage(3, 2, [](int x, int y) { return (x + y) % 2; });
    EBWHistogramVector histogram = HistogramOf({{0, 9}});
    const auto holds = [&](const EBWHistogramVector& expected) {
        return std::equal(histogram.begin(), histogram.end(), expected.begin(), expected.end());
    };
    EXPECT_EQ(HistogramBW16(&image, &histogram), 0u);
    EXPECT_TRUE(holds(HistogramOf({{0, 2}, {300, 2}, {4096, 1}, {65535, 1}}, 65536)));
    EXPECT_EQ(HistogramBW16(&image, &histogram, 4096), 2u);
    EXPECT_TRUE(holds(HistogramOf({{0, 2}, {300, 2}}, 4096)));
    HistogramMaskedBW16(&image, &mask, &histogram);
    EXPECT_TRUE(holds(HistogramOf({{0, 1}, {300, 1}, {65535, 1}}, 65536)));
}

TEST(HistogramStatistic, AnswersEveryCode)
{
    const auto all = [](const EBWHistogramVector& histogram, int first, int last) {
        std::vector<float> answers;
        for (int code = 0; code <= EHistogramStatistic_StandardDeviation; ++code)
            answers.push_back(HistogramStatistic(&histogram, static_cast<EHistogramStatistic>(code), first, last));
        return answers;
    };
    const EBWHistogramVector histogram = HistogramOf({{1, 50}, {10, 1}, {12, 3}, {14, 3}, {16, 1}, {200, 7}});
    EXPECT_THAT(all(histogram, 5, 100), ElementsAre(12, 3, 10, 1, 10, 16, 8, 13, std::sqrt(3.f)));
    EXPECT_THAT(all(histogram, 20, 30), ElementsAre(0, 0, 0, 0x1p32f, 31, 19, 0, 0, 0));
    EXPECT_EQ(all(HistogramOf({{255, 33'025}}), 0, 255).back(), 0);
    EXPECT_EQ(all(HistogramOf({{255, 20'000'000}}), 0, 255)[EHistogramStatistic_MeanLevel], 255);

    EXPECT_ERROR(all(HistogramOf({}, 255), 0, 9), EError_InvalidVectorLength);
    EXPECT_ERROR(all(histogram, -1, 9), EError_Parameter3OutOfRange);
    EXPECT_ERROR(all(histogram, 0, 256), EError_Parameter4OutOfRange);
    EXPECT_ERROR(all(histogram, 9, 8), EError_ParametersOutOfRange);
}

TEST(AutoThreshold, SplitsANoisyImageAsAnIndependentOtsuDoes)
{
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 22);
    const EImageBW8 image =
        MakeImage(120, 80, [&](int x, int) { return std::clamp((x < 40 ? 70 : 170) + noise(random), 0.0, 255.0); });
    EImageBW8 ours(120, 80), expected(120, 80);
    cv::threshold(cv::Mat(80, 120, CV_8U, image.PixelAt(0, 0), image.GetRowPitch()),
                  cv::Mat(80, 120, CV_8U, expected.PixelAt(0, 0), expected.GetRowPitch()), 0, 255, cv::THRESH_OTSU);
    for (int mode : {-4, -7, -8})
    {
        Threshold(&image, &ours, mode);
        EXPECT_TRUE(SamePixels(ours, expected));
    }
}

TEST(HistogramThreshold, FollowsEachCriterionWithinItsRange)
{
    const EBWHistogramVector histogram = HistogramOf({{10, 10}, {20, 10}, {30, 10}, {200, 10}});
    const auto split = [&](int threshold, float fraction = 0.5f, int first = 0, int last = 255) {
        float below = -1, above = -1;
        HistogramThreshold(&histogram, threshold, below, above, fraction, first, last);
        return std::tuple(threshold, below, above);
    };
    EXPECT_EQ(split(EThresholdMode_MinResidue), std::tuple(31, 20, 200));
    EXPECT_EQ(split(EThresholdMode_MaxEntropy), std::tuple(21, 15, 115));
    EXPECT_EQ(split(EThresholdMode_Isodata), std::tuple(110, 20, 200));
    EXPECT_EQ(split(EThresholdMode_Isodata, 0, 15, 100), std::tuple(25, 20, 30));
    EXPECT_EQ(split(EThresholdMode_Relative, 0.6f), std::tuple(30, 15, 115));
    EXPECT_EQ(split(EThresholdMode_Relative, 1), std::tuple(256, 65, 0));
    EXPECT_EQ(split(30), std::tuple(30, 15, 115));

    EXPECT_ERROR(split(EThresholdMode_Relative, 1.1f), EError_Parameter5OutOfRange);
    EXPECT_ERROR(split(5, 0, 256), EError_Parameter5OutOfRange);
    EXPECT_ERROR(split(5, 0, 0, 256), EError_Parameter6OutOfRange);
    EXPECT_ERROR(split(5, 0, 9, 8), EError_ParametersOutOfRange);
    EXPECT_ERROR(split(5, 0, 6, 8), EError_Parameter2OutOfRange);
    EXPECT_ERROR(split(-2), EError_Parameter2OutOfRange);
}

TEST(AutoThreshold, EndsDifferentlyAtEightAndSixteenBits)
{
    const EImageBW16 ramp = MakeImage<EBW16>(100, 1, [](int x, int) { return 600 * x; });
    const EImageBW16 flat = MakeImage<EBW16>(4, 1, [](int, int) { return 900; });
    const EImageBW8 upperHalf = MakeImage(100, 1, [](int x, int) { return x >= 50; });
    EXPECT_EQ(AutoThresholdBW16(&ramp, nullptr, EThresholdMode_Relative, 0.25f), 600 * 25);
    EXPECT_EQ(AutoThresholdBW16(&ramp, &upperHalf, EThresholdMode_MinResidue), 600 * 74 + 1);
    EXPECT_EQ(AutoThresholdBW16(&flat, nullptr, EThresholdMode_MaxEntropy), 0);
    EXPECT_EQ(AutoThresholdBW16(&ramp, nullptr, EThresholdMode_Relative, 1), 65535);
    EXPECT_EQ(AutoThreshold(&upperHalf, 255), EBW8(255));
    EXPECT_ERROR(AutoThreshold(&upperHalf, EThresholdMode_Relative, 1), EError_Parameter2OutOfRange);
}

TEST(Profiles, SumAndAverageColumnsAndRows)
{
    const uint8_t levels[2][3] = {{1, 2, 5}, {255, 255, 254}};
    const EImageBW8 grey = MakeImage(3, 2, [&](int x, int y) { return levels[y][x]; });
    const EImageC24 color = MakeImage<EC24>(3, 2, [&](int x, int y) { return EC24(levels[y][x], 10 * x, 10 * y); });
    EBW32Vector sums;
    EBW8Vector averages;
    EC24Vector colors;

    ProjectOnARow(&grey, &sums);
    ProjectOnARow(&grey, &averages);
    ProjectOnARow(&color, &colors);
    EXPECT_THAT(Elements(sums), ElementsAre(256, 257, 259));
    EXPECT_THAT(Elements(averages), ElementsAre(128, 129, 130));
    EXPECT_THAT(Elements(colors), ElementsAre(EC24(128, 0, 5), EC24(129, 10, 5), EC24(130, 20, 5)));

    ProjectOnAColumn(&grey, &sums);
    ProjectOnAColumn(&grey, &averages);
    ProjectOnAColumn(&color, &colors);
    EXPECT_THAT(Elements(sums), ElementsAre(8, 764));
    EXPECT_THAT(Elements(averages), ElementsAre(3, 255));
    EXPECT_THAT(Elements(colors), ElementsAre(EC24(3, 10, 0), EC24(255, 10, 10)));
}

TEST(Profiles, SampleASegmentInsideTheSource)
{
    const EImageBW8 image = MakeImage(8, 6, [](int x, int y) { return 10 * y + x; });
    EBW8Vector profile;
    ImageToLineSegment(&image, &profile, 7, 0, 2, 2);
    EXPECT_THAT(Elements(profile), ElementsAre(7, 6, 15, 14, 23, 22));
    ImageToLineSegment(&image, &profile, 3, 5, 3, 5);
    EXPECT_THAT(Elements(profile), ElementsAre(53));

    EXPECT_ERROR(ImageToLineSegment(&image, &profile, -1, 0, 0, 0), EError_Parameter1OutOfRange);
    EXPECT_ERROR(ImageToLineSegment(&image, &profile, 0, 6, 0, 0), EError_Parameter2OutOfRange);
    EXPECT_ERROR(ImageToLineSegment(&image, &profile, 0, 0, 8, 0), EError_Parameter3OutOfRange);
    EXPECT_ERROR(ImageToLineSegment(&image, &profile, 0, 0, 0, -1), EError_Parameter4OutOfRange);
}
