#include "library/blob/Blobs.h"

#include <memory>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

constexpr int kWidth = 64 + 16 + 5, kHeight = 30;

/// The layer of a pixel, or -1.
using LayerOf = std::function<int(int x, int y)>;

/// Encodes with and without a mask, on every instruction set.
void ExpectLayers(EImageEncoder& encoder, ESegmentationMethod method, const EBaseROI& source, uint32_t layerCount,
                  const LayerOf& layerOf)
{
    SCOPED_TRACE(testing::Message() << "method " << method << ", pixel type " << source.GetType());
    encoder.SetSegmentationMethod(method);
    const EImageBW8 mask = MakeImage(kWidth, kHeight, [](int x, int y) { return (x / 3 + y) % 4; });
    for (const bool masked : {false, true})
    {
        const EImageBW8 expected = MakeImage(kWidth, kHeight, [&](int x, int y) {
            return masked && mask.GetPixel(x, y).Value == 0 ? 0 : layerOf(x, y) + 1;
        });
        ForEachInstructionSet([&] {
            ECodedImage2 coded;
            masked ? encoder.Encode(source, mask, coded) : encoder.Encode(source, coded);
            ASSERT_EQ(coded.GetLayerCount(), layerCount);
            EImageBW8 found(kWidth, kHeight);
            for (uint32_t index = 0; index < layerCount; ++index)
                for (const ERun& run : coded.GetLayer(index)->GetRuns())
                    for (int x = run.start; x <= run.end; ++x)
                        *found.GetPixelPtr(x, run.row) += index + 1;
            EXPECT_TRUE(SamePixels(found, expected)) << "masked " << masked;
        });
    }
}

/// Few levels, so that pixels often equal their bounds. A BW16 pixel is 258 times that of the same seed in BW8.
int Level(int x, int y, unsigned seed)
{
    return ((x * 73856093u ^ y * 19349663u) * (2654435761u + 2 * seed * 7919) >> 20) % 6 * 50;
}

template <class Pixel>
EImage<Pixel> Levels(unsigned seed)
{
    return MakeImage<Pixel>(kWidth, kHeight, [&](int x, int y) {
        if constexpr (std::is_same_v<Pixel, EC24>)
            return EC24(Level(x, y, seed), Level(x, y, seed + 10), Level(x, y, seed + 20));
        else
            return Level(x, y, seed) * (sizeof(Pixel) == 1 ? 1 : 258);
    });
}

bool NotBelow(EC24 color, EC24 bound)
{
    return color.C0 >= bound.C0 && color.C1 >= bound.C1 && color.C2 >= bound.C2;
}

template <class Pixel>
void ExpectBoundaryImages()
{
    const EImage<Pixel> source = Levels<Pixel>(1), low = Levels<Pixel>(2), high = Levels<Pixel>(3);
    const auto notBelow = [](const EImage<Pixel>& a, const EImage<Pixel>& b, int x, int y) {
        if constexpr (std::is_same_v<Pixel, EC24>)
            return NotBelow(a.GetPixel(x, y), b.GetPixel(x, y));
        else
            return a.GetPixel(x, y).Value >= b.GetPixel(x, y).Value;
    };
    EImageEncoder encoder;
    encoder.GetImageRangeSegmenter().SetLowImage(&low);
    encoder.GetImageRangeSegmenter().SetHighImage(&high);
    encoder.GetImageRangeSegmenter().SetBlackLayerIndex(3);
    ExpectLayers(encoder, ESegmentationMethod_ImageRange, source, 4,
                 [&](int x, int y) { return notBelow(source, low, x, y) && notBelow(high, source, x, y) ? 1 : 3; });
    encoder.GetReferenceImageSegmenter().SetReferenceImage(&low);
    ExpectLayers(encoder, ESegmentationMethod_ReferenceImage, source, 2,
                 [&](int x, int y) { return notBelow(source, low, x, y) ? 1 : -1; });
}

int SauvolaLayer(const EROIBW8& source, int x, int y)
{
    double count = 0, sum = 0, squares = 0;
    for (int v = std::max(y - 10, 0); v < std::min(y + 11, source.GetHeight()); ++v)
        for (int u = std::max(x - 10, 0); u < std::min(x + 11, source.GetWidth()); ++u)
        {
            const double level = *source.PixelAt(u, v);
            count += 1;
            sum += level;
            squares += level * level;
        }
    const double mean = sum / count, margin = mean * 0.3 * (1 - std::sqrt(squares / count - mean * mean) / 128);
    const int level = *source.PixelAt(x, y);
    return level < std::floor(mean - margin) ? 0 : level > std::floor(mean + margin) ? 1 : -1;
}

} // namespace

TEST(Segmenters, GreyThresholdsSplitBothDepths)
{
    const EImageBW8 bytes = Levels<EBW8>(1);
    const EImageBW16 words = Levels<EBW16>(1);
    for (const auto& [source, scale] : {std::pair<const EBaseROI*, int>{&bytes, 1}, {&words, 258}})
    {
        EImageEncoder encoder;
        encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(150 * scale);
        encoder.GetGrayscaleSingleThresholdSegmenter().SetBlackLayerEncoded(true);
        ExpectLayers(encoder, ESegmentationMethod_GrayscaleSingleThreshold, *source, 2,
                     [](int x, int y) { return Level(x, y, 1) >= 150; });

        auto& segmenter = encoder.GetGrayscaleDoubleThresholdSegmenter();
        segmenter.SetLowThreshold(65536 + 100 * scale);
        segmenter.SetHighThreshold(65536 + 200 * scale);
        segmenter.SetBlackLayerEncoded(true);
        segmenter.SetWhiteLayerEncoded(true);
        ExpectLayers(encoder, ESegmentationMethod_GrayscaleDoubleThreshold, *source, 3,
                     [](int x, int y) { return Level(x, y, 1) / 100; });
        segmenter.SetLowThreshold(0);
        segmenter.SetHighThreshold(0);
        ExpectLayers(encoder, ESegmentationMethod_GrayscaleDoubleThreshold, *source, 3, [](int, int) { return 2; });
    }
}

TEST(Segmenters, ColoursBitsAndLabels)
{
    EImageEncoder encoder;
    const EImageC24 colors = Levels<EC24>(1);
    const EC24 low(50, 100, 0), high(250, 200, 150);
    encoder.GetColorSingleThresholdSegmenter().SetThreshold(low);
    encoder.GetColorSingleThresholdSegmenter().SetWhiteLayerIndex(3);
    ExpectLayers(encoder, ESegmentationMethod_ColorSingleThreshold, colors, 4,
                 [&](int x, int y) { return NotBelow(colors.GetPixel(x, y), low) ? 3 : -1; });

    encoder.GetColorRangeThresholdSegmenter().SetLowThreshold(low);
    encoder.GetColorRangeThresholdSegmenter().SetHighThreshold(high);
    encoder.GetColorRangeThresholdSegmenter().SetBlackLayerEncoded(true);
    ExpectLayers(encoder, ESegmentationMethod_ColorRangeThreshold, colors, 2, [&](int x, int y) {
        return NotBelow(colors.GetPixel(x, y), low) && NotBelow(high, colors.GetPixel(x, y));
    });

    EImageBW1 allBits = RandomImage<EBW1>(kWidth + 20, kHeight + 2);
    const EROIBW1 bits(&allBits, 11, 1, kWidth, kHeight);
    encoder.GetBinaryImageSegmenter().SetBlackLayerEncoded(true);
    ExpectLayers(encoder, ESegmentationMethod_BinaryImage, bits, 2,
                 [&](int x, int y) { return bits.GetPixel(x, y).Value; });

    const auto labelAt = [](int x, int y) { return Level(x / 2, y, 1) / 50; };
    const auto layerOf = [&](int x, int y) { return labelAt(x, y) >= 1 && labelAt(x, y) <= 3 ? labelAt(x, y) : -1; };
    encoder.GetLabeledImageSegmenter().SetMinLayer(1);
    encoder.GetLabeledImageSegmenter().SetMaxLayer(3);
    ExpectLayers(encoder, ESegmentationMethod_LabeledImage, MakeImage(kWidth, kHeight, labelAt), 4, layerOf);
    ExpectLayers(encoder, ESegmentationMethod_LabeledImage, MakeImage<EBW16>(kWidth, kHeight, labelAt), 4, layerOf);
}

TEST(Segmenters, BoundaryImagesOfEachPixelType)
{
    ExpectBoundaryImages<EBW8>();
    ExpectBoundaryImages<EBW16>();
    ExpectBoundaryImages<EC24>();
}

TEST(Segmenters, SauvolaFollowsTheWindowWithinTheSource)
{
    EImageEncoder encoder;
    encoder.GetSauvolaSegmenter().SetBlackLayerEncoded(true);
    EImageBW8 noise = RandomImage(kWidth + 9, kHeight + 9);
    const EROIBW8 source(&noise, 4, 4, kWidth, kHeight);
    ExpectLayers(encoder, ESegmentationMethod_Sauvola, source, 2,
                 [&](int x, int y) { return SauvolaLayer(source, x, y); });

    const auto isDot = [](int x, int y) { return x % 14 < 3 && y % 14 < 3; };
    const EImageBW8 ramp =
        MakeImage(kWidth, kHeight, [&](int x, int y) { return (80 + 140 * x / (kWidth - 1)) / (isDot(x, y) ? 2 : 1); });
    ExpectLayers(encoder, ESegmentationMethod_Sauvola, ramp, 2, [&](int x, int y) { return isDot(x, y) ? 0 : -1; });

    for (const int level : {0, 1, 131, 255})
    {
        EImageBW8 blank(1500, level == 131 ? 1500 : 5);
        std::fill_n(blank.PixelAt(0, 0), blank.GetRowPitch() * blank.GetHeight(), level);
        ECodedImage2 coded;
        encoder.Encode(blank, coded);
        EXPECT_EQ(coded.GetLayer(0)->GetRunCount() + coded.GetLayer(1)->GetRunCount(), 0u) << level;
    }
}

TEST(Segmenters, AnAutomaticLevelIsTheLastBlackOne)
{
    EImageEncoder encoder;
    auto& segmenter = encoder.GetGrayscaleSingleThresholdSegmenter();
    ECodedImage2 coded;
    EXPECT_ERROR(segmenter.GetLastThreshold(), EError_ThresholdNotComputed);

    const EImageBW8 steps = MakeImage(9, 1, [](int x, int) { return x < 3 ? 10 : x < 6 ? 60 : 250; });
    encoder.Encode(steps, coded);
    EXPECT_EQ(segmenter.GetLastThreshold(), 62u);
    encoder.Encode(steps, MakeImage(9, 1, [](int x, int) { return x < 6; }), coded);
    segmenter.SetMode(EGrayscaleSingleThreshold_MinResidue);
    EXPECT_EQ(segmenter.GetLastThreshold(), 12u);
    encoder.Encode(steps, EImageBW8(9, 1), coded);
    EXPECT_EQ(coded.GetLayer(1)->GetRunCount(), 0u);

    segmenter.SetMode(EGrayscaleSingleThreshold_IsoData);
    EXPECT_ERROR(segmenter.GetLastThreshold(), EError_ThresholdNotComputed);
    encoder.Encode(Drawing({"#."}), coded);
    EXPECT_EQ(segmenter.GetLastThreshold(), 111u);

    const EImageBW16 words = MakeImage<EBW16>(100, 1, [](int x, int) { return 600 * x; });
    segmenter.SetRelativeThreshold(0.25f);
    encoder.Encode(words, coded);
    EXPECT_EQ(coded.GetLayer(1)->GetElement(0)->Area(), 74u);
    segmenter.SetRelativeThreshold(1);
    encoder.Encode(words, coded);
    EXPECT_ERROR(encoder.Encode(steps, coded), EError_Parameter2OutOfRange);
    EXPECT_ERROR(segmenter.SetRelativeThreshold(1.5f), EError_Parameter1OutOfRange);
    const auto clone = segmenter.Clone();
    EXPECT_EQ(dynamic_cast<decltype(segmenter)>(*clone).GetLastThreshold(), 65535u);

    segmenter.SetAbsoluteThreshold(1000);
    encoder.Encode(steps, coded);
    EXPECT_EQ(segmenter.GetLastThreshold(), 255u);
}

TEST(Segmenters, RefuseBadSettingsAndSources)
{
    const EImageBW8 grey(4, 4), narrow(3, 4);
    EImageEncoder encoder;
    const auto errorOf = [&](int method, const EBaseROI& source) {
        ECodedImage2 coded;
        encoder.SetSegmentationMethod(ESegmentationMethod(method));
        return ErrorOf([&] { encoder.Encode(source, grey, coded); });
    };
    for (const int method : {4, 5, 8, 9})
        EXPECT_EQ(errorOf(method, EImageBW8()), EError_Ok) << method;
    EXPECT_EQ(errorOf(10, grey), EError_InvalidThresholdMode);
    EXPECT_EQ(errorOf(ESegmentationMethod_BinaryImage, grey), EError_InvalidImageTypeForSegmenter);
    EXPECT_EQ(errorOf(ESegmentationMethod_Sauvola, EImageBW16(4, 4)), EError_InvalidImageType);

    encoder.GetGrayscaleDoubleThresholdSegmenter().SetLowThreshold(129);
    EXPECT_EQ(errorOf(ESegmentationMethod_GrayscaleDoubleThreshold, grey), EError_LowThresholdAboveHigh);
    encoder.GetColorRangeThresholdSegmenter().SetLowThreshold({0, 200, 0});
    EXPECT_EQ(errorOf(ESegmentationMethod_ColorRangeThreshold, EImageC24(4, 4)), EError_LowThresholdAboveHigh);
    encoder.GetLabeledImageSegmenter().SetMinLayer(256);
    EXPECT_EQ(errorOf(ESegmentationMethod_LabeledImage, grey), EError_EndSmallerThanStart);

    encoder.GetImageRangeSegmenter().SetLowImage(&grey);
    EXPECT_EQ(errorOf(ESegmentationMethod_ImageRange, grey), EError_NoImageAttachedToSelection);
    encoder.GetImageRangeSegmenter().SetHighImage(&narrow);
    EXPECT_EQ(errorOf(ESegmentationMethod_ImageRange, grey), EError_ImageSizeMismatch);
    encoder.GetReferenceImageSegmenter().SetReferenceImage(&grey);
    EXPECT_EQ(errorOf(ESegmentationMethod_ReferenceImage, EImageC24(4, 4)), EError_NoImageAttachedToSelection);
}

// A segmenter, and its clone, hear when an image that they compare with is destroyed, and then have none: an encoding
// read the freed pixels.
TEST(Segmenters, ForgetAnImageThatIsDestroyed)
{
    const EImageBW8 source = MakeImage(4, 4, [](int x, int) { return x * 60; });
    const auto errorOf = [&](Segmenters::EImageSegmenter& segmenter) {
        ECodedImage2 coded;
        return ErrorOf([&] {
            EImageEncoder encoder;
            encoder.SetSegmentationMethod(ESegmentationMethod_ImageRange);
            encoder.GetImageRangeSegmenter() = dynamic_cast<Segmenters::EImageRangeSegmenter&>(segmenter);
            encoder.Encode(source, coded);
        });
    };
    Segmenters::EImageRangeSegmenter segmenter;
    auto low = std::make_unique<EImageBW8>(4, 4),
         high = std::make_unique<EImageBW8>(MakeImage(4, 4, [](int, int) { return 100; }));
    segmenter.SetLowImage(low.get());
    segmenter.SetHighImage(high.get());
    const auto clone = segmenter.Clone();
    EXPECT_EQ(errorOf(segmenter), EError_Ok);
    low.reset();
    EXPECT_EQ(segmenter.GetLowImage(EImageType_BW8), nullptr);
    EXPECT_EQ(errorOf(segmenter), EError_NoImageAttachedToSelection);
    EXPECT_EQ(errorOf(*clone), EError_NoImageAttachedToSelection);
    EXPECT_EQ(segmenter.GetHighImage(EImageType_BW8), high.get());

    // The reference image too, and a segmenter that goes first leaves nothing that the image would tell.
    auto reference = std::make_unique<EImageBW8>(4, 4);
    {
        Segmenters::EReferenceImageSegmenter gone;
        gone.SetReferenceImage(reference.get());
    }
    Segmenters::EReferenceImageSegmenter kept;
    kept.SetReferenceImage(reference.get());
    reference.reset();
    EXPECT_EQ(kept.GetReferenceImage(EImageType_BW8), nullptr);
    high.reset();
    EXPECT_EQ(clone->GetLayerCount(), 2u);
}
