#include "imaging/Imaging.h"

#include "core/Zarn.h"
#include "imaging/detectors/engine/CornerRefinement.h"
#include "imaging/detectors/engine/FilterStages.h"
#include "imaging/detectors/engine/LocalMaximumFinder.h"
#include "imaging/detectors/engine/PixelArithmetic.h"
#include "support/Mats.h"
#include "support/RecordingAdapter.h"

#include <gmock/gmock.h>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace PixelHandling;
using testing::ElementsAre;

cv::Mat As(int type, const EBaseROI& roi)
{
    return {roi.GetHeight(), roi.GetWidth(), type, roi.GetPixelPtr(0, 0), static_cast<size_t>(roi.GetRowPitch())};
}

cv::Mat PeerSobel(const cv::Mat& source, int dx, int dy, double sign = 1)
{
    cv::Mat derivative;
    cv::Sobel(source, derivative, CV_16S, dx, dy, 3, sign, 0, cv::BORDER_REPLICATE);
    return derivative;
}

TEST(Kernel1D, HasTheWorkedCoefficients)
{
    std::vector<int16_t> integers;
    int scale = 0;
    Math::BinomialKernel(3).GetIntegerCoefficients16(integers, scale);
    EXPECT_EQ(scale, 16384);
    EXPECT_THAT(integers, ElementsAre(256, 6 * 256, 15 * 256, 20 * 256, 15 * 256, 6 * 256, 256));

    EXPECT_EQ(Math::GaussianKernel(1, 0, 0.01f).GetSize(), 7);
    EXPECT_EQ(Math::GaussianKernel(1, 0, 0).GetSize(), 15);
    EXPECT_THAT(Math::GaussianKernel(1e-30f, 0, 0.01f).Coefficient(0), 1);

    Math::GaussianKernel derivative(1, 1, 0.01f);
    float negative = 0, positive = 0;
    derivative.GetSignedSums(negative, positive);
    EXPECT_NEAR(negative, 1, 1e-6);
    EXPECT_NEAR(derivative.Coefficient(1), -0.6661, 1e-4);
    EXPECT_EQ(derivative.Coefficient(-1), -derivative.Coefficient(1));

    Math::Kernel1D plain;
    plain.Coefficient(0) = 2;
    plain.GetIntegerCoefficients16(integers, scale);
    EXPECT_EQ(scale, 4096);
    EXPECT_ERROR(plain.Coefficient(1), EError_Parameter1OutOfRange);
}

/// The peer also reads the real pixels around a part of a matrix.
TEST(FilterStages, MatchThePeerInsideAndAtTheEdgeOfAnImage)
{
    EImageBW8 image = RandomImage(90, 40);
    ForEachInstructionSet([&] {
        for (const cv::Rect place : {cv::Rect(0, 0, 90, 40), {0, 2, 17, 30}, {40, 20, 33, 1}, {89, 39, 1, 1}})
        {
            SCOPED_TRACE(place);
            EROIBW8 roi;
            roi.Attach(&image, place.x, place.y, place.width, place.height);
            const cv::Mat source = AsMat(image)(place);

            EImageBW16 derivative(place.width, place.height);
            for (const auto& [type, expected] : {std::pair(DerivativeType::LeftMinusRight, PeerSobel(source, 1, 0, -1)),
                                                 {DerivativeType::RightMinusLeft, PeerSobel(source, 1, 0)},
                                                 {DerivativeType::TopMinusBottom, PeerSobel(source, 0, 1, -1)},
                                                 {DerivativeType::BottomMinusTop, PeerSobel(source, 0, 1)}})
            {
                DerivativeStage(type).Apply(derivative, roi);
                EXPECT_EQ(cv::norm(As(CV_16S, derivative), expected, cv::NORM_INF), 0);
            }

            for (const float sigma : {0.7f, 5.0f})
            {
                const int taps = Math::GaussianKernel(sigma, 0, 0.01f).GetSize();
                cv::Mat expected;
                cv::GaussianBlur(AsMat(image), expected, {taps, taps}, sigma, sigma, cv::BORDER_REPLICATE);
                EImageBW8 smoothed(place.width, place.height);
                GaussianStage(sigma).Apply(smoothed, roi);
                EXPECT_TRUE(SamePixels(smoothed, ImageOf(expected(place)), 2));
            }
        }
    });
}

TEST(FilterStages, FloatsHaveEveryBorderMode)
{
    Math::Kernel1D twoToTheLeft(2), same;
    twoToTheLeft.Coefficient(-2) = same.Coefficient(0) = 1;
    for (const auto& [mode, expected] : {std::pair(BorderMode::Zero, std::vector<float>{0, 0, 1, 2}),
                                         {BorderMode::Replicate, {1, 1, 1, 2}},
                                         {BorderMode::Wrap, {3, 4, 1, 2}},
                                         {BorderMode::Mirror, {3, 2, 1, 2}}})
    {
        EImageBW32 row(4, 1);
        std::ranges::copy(std::array{1.0f, 2.0f, 3.0f, 4.0f}, As(CV_32F, row).ptr<float>());
        SeparableFilterStage(twoToTheLeft, same, mode).Apply(row, row);
        EXPECT_EQ(std::vector<float>(As(CV_32F, row).clone()), expected);
    }
    const EImageBW8 grey(4, 1);
    EXPECT_ERROR(SeparableFilterStage(same, same, BorderMode::Wrap).Apply(grey, grey), EError_NotImplemented);
}

TEST(Canny, MarksOneColumnOfAnIdealStep)
{
    EImageBW8 image = MakeImage(64, 64, [](int x, int) { return x >= 32 ? 255 : 0; });
    ECannyEdgeDetector().Apply(image, image);
    EXPECT_TRUE(SamePixels(image, MakeImage(64, 64, [](int x, int) { return x == 31 ? 255 : 0; })));
}

TEST(Canny, MatchesThePeerOnEveryInstructionSet)
{
    ECannyEdgeDetector detector;
    detector.SetThresholdingMode(ECannyThresholdingMode_Absolute);
    detector.SetLowThreshold(40);
    detector.SetHighThreshold(180);
    for (const cv::Size size : {cv::Size(1, 1), {33, 17}, {640, 480}})
    {
        EImageBW8 source = RandomImage(size.width, size.height), edges = source;
        ZarnImage::ConvolGaussian(&source, &source, 3);
        cv::Mat expected;
        cv::Canny(PeerSobel(AsMat(source), 1, 0), PeerSobel(AsMat(source), 0, 1), expected, 40, 180);
        ForEachInstructionSet([&] {
            detector.Apply(source, edges);
            EXPECT_LE(cv::countNonZero(AsMat(edges) != expected), size.area() / 10000) << size;
        });
    }
}

TEST(Canny, SmoothingRemovesNoiseAndBadSettingsAreRefused)
{
    const EImageBW8 noise = RandomImage(64, 64);
    const EImageBW8 source =
        MakeImage(64, 64, [&](int x, int y) { return (x >= 32 ? 160 : 0) + noise.GetPixel(x, y).Value / 4; });
    EImageBW8 edges(64, 64), smaller(8, 8);
    ECannyEdgeDetector detector;
    detector.SetLowThreshold(0.2f);
    detector.SetSmoothingScale(2);
    detector.Apply(source, edges);
    EXPECT_NEAR(cv::countNonZero(AsMat(edges).colRange(31, 33)), 64, 16);
    EXPECT_EQ(cv::countNonZero(AsMat(edges).colRange(0, 30)), 0);
    detector.SetSmoothingScale(0);
    detector.Apply(source, edges);
    EXPECT_GT(cv::countNonZero(AsMat(edges).colRange(0, 30)), 100);

    EXPECT_ERROR(detector.SetSmoothingScale(-1), EError_Parameter1OutOfRange);
    EXPECT_ERROR(detector.Apply(source, smaller), EError_ImageSizeMismatch);
    for (const float high : {0.1f, 1.01f})
    {
        detector.SetHighThreshold(high);
        EXPECT_ERROR(detector.Apply(source, edges), EError_ParametersOutOfRange);
    }
}

TEST(Harris, FindsTheFourCornersOfASquareAndDrawsThemInTheTopImage)
{
    EImageBW8 image =
        MakeImage(110, 120, [](int x, int y) { return x >= 40 && x < 80 && y >= 50 && y < 90 ? 255 : 0; });
    EROIBW8 roi;
    roi.Attach(&image, 10, 20, 100, 100);
    EHarrisCornerDetector detector;
    EHarrisInterestPoints points;
    ForEachInstructionSet([&] {
        detector.Apply(roi, points);
        ASSERT_EQ(points.GetPointCount(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(points.GetX(i), i % 2 ? 69.09 : 30.91, 0.05);
            EXPECT_NEAR(points.GetY(i), i / 2 ? 69.09 : 30.91, 0.05);
        }
    });
    EXPECT_LT(points.GetGradientX(0), 0);
    EXPECT_NEAR(Zarn::ToRadians(points.GetGradientOrientation(0)), -0.75 * std::numbers::pi, 0.02);
    EXPECT_ERROR(points.GetX(4), EError_Parameter1OutOfRange);

    RecordingAdapter adapter;
    points.Draw(&adapter, 2);
    ASSERT_EQ(adapter.lines.size(), 8u);
    EXPECT_EQ(adapter.lines[0], (DeviceSegment{77, 97, 85, 105}));
    EXPECT_ERROR(points.Draw(&adapter, 4, 1, 1, 0, 0), EError_Parameter2OutOfRange);

    detector.SetThresholdingMode(EHarrisThresholdingMode_Absolute);
    detector.SetThreshold(2);
    detector.Apply(roi, points);
    EXPECT_EQ(points.GetPointCount(), 0);
    detector.SetGradientNormalizationEnabled(false);
    detector.SetSubpixelPrecision(false);
    detector.Apply(roi, points);
    ASSERT_EQ(points.GetPointCount(), 4);
    EXPECT_EQ(std::fmod(points.GetX(0), 1), 0.5);

    detector.SetThresholdingMode(EHarrisThresholdingMode_Relative);
    EXPECT_ERROR(detector.Apply(roi, points), EError_ParametersOutOfRange);
    EHarrisCornerDetector().Apply(EImageBW8(20, 20), points);
    EXPECT_EQ(points.GetPointCount(), 0);
}

TEST(Harris, AMaximumIsStrictAndIsRefinedToTheTopOfItsQuadric)
{
    EImageBW32 response(40, 7);
    const EImageBW16 gradient(40, 7);
    const PixelView view(response);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const float dx = static_cast<float>(x) - 3.3f, dy = static_cast<float>(y) - 2.8f;
            view.At<float>(x, y) = std::max(0.0f, 9 - dx * dx - 2 * dy * dy + dx * dy);
        }
    view.At<float>(20, 3) = view.At<float>(21, 4) = view.At<float>(30, 0) = 5;
    view.At<float>(38, 5) = 2;

    EXPECT_EQ(LocalMaximumFinder().Find(view).size(), 2u);
    const auto maxima = LocalMaximumFinder(2).Find(view);
    ASSERT_EQ(maxima.size(), 1u);
    const CornerRecord corner =
        MakeCornerRecord(view, PixelView(gradient), PixelView(gradient), maxima[0].x, maxima[0].y, true);
    EXPECT_NEAR(corner.X, 3.8, 1e-4);
    EXPECT_NEAR(corner.Y, 3.3, 1e-4);
    EXPECT_NEAR(corner.Response, 9, 1e-4);
}

/// The tensor and the response in one pass each give the bits of their float steps taken one by one, on gradients of
/// every sign and magnitude and on rows that end inside a vector.
TEST(Harris, TheTensorAndTheResponseInOnePassGiveTheBitsOfTheirSteps)
{
    using namespace IPPEngine;
    constexpr float kFactor = 1 / 1021.0f, kTraceWeight = -0.04f;
    const auto gradientX = RandomImage<EBW16>(37, 5, 1), gradientY = RandomImage<EBW16>(37, 5, 2);
    const auto view = [](const EBaseROI& image) { return PixelView(image); };
    ForEachInstructionSet([&] {
        EImageBW32 xx(37, 5), yy(37, 5), xy(37, 5), expectedXx(37, 5), expectedYy(37, 5), expectedXy(37, 5);
        StructureTensorProducts(view(gradientX), view(gradientY), kFactor, view(xx), view(yy), view(xy));
        ConvertBW16ToFloat(view(gradientX), view(expectedXx));
        ConvertBW16ToFloat(view(gradientY), view(expectedYy));
        MultiplyConstantFloat(view(expectedXx), kFactor);
        MultiplyConstantFloat(view(expectedYy), kFactor);
        MultiplyFloat(view(expectedXy), view(expectedXx), view(expectedYy));
        SquareFloatInPlace(view(expectedXx));
        SquareFloatInPlace(view(expectedYy));
        EXPECT_TRUE(SamePixels(xx, expectedXx));
        EXPECT_TRUE(SamePixels(yy, expectedYy));
        EXPECT_TRUE(SamePixels(xy, expectedXy));

        EImageBW32 rest(37, 5);
        AddFloat(view(rest), view(expectedXx), view(expectedYy));
        SquareFloatInPlace(view(rest));
        MultiplyConstantFloat(view(rest), kTraceWeight);
        SquareFloatInPlace(view(expectedXy));
        SubtractFloatInPlace(view(rest), view(expectedXy));
        MultiplyFloatInPlace(view(expectedXx), view(expectedYy));
        AddFloatInPlace(view(expectedXx), view(rest));
        CornerResponse(view(xx), view(yy), view(xy), kTraceWeight);
        EXPECT_TRUE(SamePixels(xx, expectedXx));
    });
}

} // namespace
} // namespace Veltrane::Testing
