#include "imaging/Imaging.h"

#include "support/Mats.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace ZarnImage;

/// A half height of -2 stands for a disk.
constexpr int kDisk = -2;

struct Operation
{
    cv::MorphTypes peer;
    std::function<void(const EROIBW8*, EROIBW8*, cv::Size)> grey;
    std::function<void(const EROIC24*, EROIC24*, cv::Size)> color;

    void operator()(const EROIBW8* source, EROIBW8* destination, cv::Size half) const
    {
        grey(source, destination, half);
    }
    void operator()(const EROIC24* source, EROIC24* destination, cv::Size half) const
    {
        color(source, destination, half);
    }
    bool IsTopHat() const { return peer == cv::MORPH_TOPHAT || peer == cv::MORPH_BLACKHAT; }
};

template <class Function>
Operation MakeOperation(cv::MorphTypes peer, Function function)
{
    return {peer, function, function};
}

#define OPERATION(name, peer)                                                                                          \
    MakeOperation(cv::peer, [](auto* from, auto* to, cv::Size half) {                                                  \
        half.height == kDisk ? name##Disk(from, to, half.width) : name##Box(from, to, half.width, half.height);        \
    })

const Operation kOperations[] = {OPERATION(Erode, MORPH_ERODE),
                                 OPERATION(Dilate, MORPH_DILATE),
                                 OPERATION(Open, MORPH_OPEN),
                                 OPERATION(Close, MORPH_CLOSE),
                                 OPERATION(WhiteTopHat, MORPH_TOPHAT),
                                 OPERATION(BlackTopHat, MORPH_BLACKHAT),
                                 OPERATION(MorphoGradient, MORPH_GRADIENT)};

cv::Mat Mask(cv::Size half)
{
    if (half.height != kDisk)
        return cv::Mat::ones(2 * half.height + 1, 2 * half.width + 1, CV_8U);
    const int radius = half.width;
    cv::Mat disk(2 * radius + 1, 2 * radius + 1, CV_8U);
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            disk.at<uint8_t>(y + radius, x + radius) = 2 * (std::abs(x) + std::abs(y)) <= 3 * radius;
    return disk;
}

cv::Mat Peer(const cv::Mat& source, cv::MorphTypes operation, const cv::Mat& mask)
{
    cv::Mat result;
    cv::morphologyEx(source.clone(), result, operation, mask, {-1, -1}, 1, cv::BORDER_REPLICATE);
    return result;
}

template <class Pixel>
void ExpectPeerResults(int width, int height, std::initializer_list<cv::Size> elements)
{
    const auto source = RandomImage<Pixel>(width, height);
    for (const Operation& operation : kOperations)
        for (const cv::Size half : elements)
        {
            SCOPED_TRACE(testing::Message() << operation.peer << " by " << half << " on " << cv::Size(width, height));
            const auto expected = ImageOf<Pixel>(Peer(AsMat(source), operation.peer, Mask(half)));
            auto result = source;
            operation(operation.IsTopHat() ? &source : &result, &result, half);
            ASSERT_TRUE(SamePixels(result, expected));
        }
}

TEST(Morphology, WholeImagesMatchThePeerOnEveryInstructionSet)
{
    const std::initializer_list<cv::Size> elements = {{0, 0},     {1, 1},     {2, 0},     {0, 6},
                                                      {2, 2},     {8, 5},     {40, 40},   {0, kDisk},
                                                      {1, kDisk}, {2, kDisk}, {3, kDisk}, {9, kDisk}};
    ForEachInstructionSet([&] {
        for (const int width : {1, 15, 17, 33})
        {
            ExpectPeerResults<EBW8>(width, width == 1 ? 1 : 17, elements);
            ExpectPeerResults<EC24>(width, 5, elements);
        }
    });
    ExpectPeerResults<EBW8>(640, 480, {{1, 1}, {7, 7}, {50, 50}, {7, kDisk}});
}

TEST(Morphology, AnElementFarLargerThanTheImageCostsNothingMore)
{
    const EImageBW8 source = MakeImage(300, 200, [](int x, int y) { return x == 0 && y == 0 ? 3 : 200; });
    EImageBW8 box(300, 200), disk(300, 200);
    ErodeBox(&source, &box, INT_MAX);
    ErodeDisk(&source, &disk, INT_MAX);
    EXPECT_TRUE(SamePixels(box, MakeImage(300, 200, [](int, int) { return 3; })));
    EXPECT_TRUE(SamePixels(disk, box));
}

/// Each step sees the image around the ROI as it was in the source.
cv::Mat PeerInRoi(const cv::Mat& image, cv::Rect place, cv::MorphTypes operation, const cv::Mat& mask)
{
    if (operation == cv::MORPH_TOPHAT)
        return image(place) - PeerInRoi(image, place, cv::MORPH_OPEN, mask);
    if (operation == cv::MORPH_BLACKHAT)
        return PeerInRoi(image, place, cv::MORPH_CLOSE, mask) - image(place);
    if (operation != cv::MORPH_OPEN && operation != cv::MORPH_CLOSE)
        return Peer(image, operation, mask)(place);

    constexpr int kMargin = 8;
    cv::Mat bordered;
    cv::copyMakeBorder(image, bordered, kMargin, kMargin, kMargin, kMargin, cv::BORDER_REPLICATE);
    place += cv::Point(kMargin, kMargin);
    Peer(bordered, operation == cv::MORPH_OPEN ? cv::MORPH_ERODE : cv::MORPH_DILATE, mask)(place).copyTo(
        bordered(place));
    return Peer(bordered, operation == cv::MORPH_OPEN ? cv::MORPH_DILATE : cv::MORPH_ERODE, mask)(place);
}

TEST(Morphology, ARoiReadsItsRealNeighboursAndMayOverlapItsDestination)
{
    const EImageBW8 original = RandomImage(60, 40);
    for (const Operation& operation : kOperations)
        for (const cv::Size half : {cv::Size(1, 1), {3, 6}, {3, kDisk}})
            for (const cv::Rect place : {cv::Rect(9, 8, 33, 17), {0, 2, 17, 30}})
                for (const cv::Point shift : {cv::Point(0, 0), {1, 2}, {17, 0}})
                {
                    SCOPED_TRACE(testing::Message() << operation.peer << " by " << half << " in " << place << shift);
                    EImageBW8 image = original, expected = original;
                    PeerInRoi(AsMat(original), place, operation.peer, Mask(half))
                        .copyTo(AsMat(expected)(place + shift));

                    EROIBW8 source, destination;
                    source.Attach(&image, place.x, place.y, place.width, place.height);
                    destination.Attach(&image, place.x + shift.x, place.y + shift.y, place.width, place.height);
                    operation(&source, &destination, half);
                    ASSERT_TRUE(SamePixels(image, expected));
                }
}

TEST(Morphology, BadArgumentsAreRefused)
{
    EImageBW8 image = RandomImage(8, 8), other(9, 8), empty;
    EROIBW8 outside;
    outside.Attach(&other, 4, 4, 8, 8);
    EXPECT_ERROR(WhiteTopHatBox(&image, &image, 1), EError_InvalidImage);
    EXPECT_ERROR(BlackTopHatDisk(&image, nullptr, 1), EError_InvalidImage);
    EXPECT_ERROR(ErodeBox(&image, &other, 1), EError_ImageProcessingFailed);
    EXPECT_ERROR(DilateBox(&image, nullptr, 1, -2), EError_ParametersOutOfRange);
    EXPECT_ERROR(OpenDisk(&image, nullptr, -1), EError_ParametersOutOfRange);
    EXPECT_ERROR(CloseBox(&outside, &image, 1), EError_RoiOutsideImage);
    EXPECT_ERROR(CloseBox(&empty, nullptr, 1), EError_Ok);
    EXPECT_TRUE(SamePixels(image, RandomImage(8, 8)));
}

TEST(HitAndMiss, IsTheLeastOfTheHitsAndTheInvertedMissesAlsoInPlace)
{
    EHitAndMissKernel kernel(2, 1);
    EImageBW8 image = RandomImage(33, 17), result(33, 17);
    kernel.SetValue(-2, 1, EHitAndMissValue_Foreground);
    EXPECT_ERROR(HitAndMiss(&image, &result, kernel), EError_EmptyMorphologicalKernel);
    EXPECT_ERROR(kernel.SetValue(0, 2, EHitAndMissValue_Foreground), EError_Parameter2OutOfRange);
    kernel.SetValue(0, 0, EHitAndMissValue_Foreground);
    kernel.SetValue(1, -1, EHitAndMissValue_Background);
    kernel.SetValue(2, 0, static_cast<EHitAndMissValue>(7));

    const auto at = [&](int x, int y) -> int {
        return image.GetPixel(std::clamp(x, 0, 32), std::clamp(y, 0, 16)).Value;
    };
    const EImageBW8 expected = MakeImage(33, 17, [&](int x, int y) {
        return std::min({at(x - 2, y + 1), at(x, y), 255 - at(x + 1, y - 1)});
    });
    HitAndMiss(&image, &result, kernel);
    EXPECT_TRUE(SamePixels(result, expected));
    HitAndMiss(&image, &image, kernel);
    EXPECT_TRUE(SamePixels(image, expected));
}

TEST(MinMax3x3, RepeatsPassesWithAConstantOutside)
{
    for (const cv::Size size : {cv::Size(1, 1), {33, 17}})
        for (const int count : {1, 2, 6, 50})
        {
            EImageBW8 image = RandomImage(size.width, size.height);
            cv::Mat expected = AsMat(image).clone();
            for (int pass = 0; pass < 2 * count; ++pass)
                cv::morphologyEx(expected, expected, pass < count ? cv::MORPH_DILATE : cv::MORPH_ERODE, cv::Mat(),
                                 {-1, -1}, 1, cv::BORDER_CONSTANT, pass < count ? 230 : 245);
            MinMax3x3Close(&image, &image, count, 230, 245);
            EXPECT_TRUE(SamePixels(image, ImageOf(expected))) << size << count;
        }
}

TEST(MorphologicalRamp, CountsTheStepsFromAnEdgeOnBothSides)
{
    EImageBW8 disk = MakeImage(41, 41, [](int x, int y) { return std::hypot(x - 20, y - 20) <= 10.5 ? 255 : 0; }), ramp;
    MorphologicalRamp(&disk, &ramp, 3);
    const std::vector<uint8_t> row = AsMat(ramp)(cv::Rect(6, 20, 8, 1)).clone();
    EXPECT_EQ(row, (std::vector<uint8_t>{255, 3, 2, 1, 1, 2, 3, 255}));
    EXPECT_ERROR(MorphologicalRamp(&disk, &disk, 3), EError_InvalidImage);
}

} // namespace
} // namespace Veltrane::Testing
