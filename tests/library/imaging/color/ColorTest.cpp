#include "imaging/color/Bayer.h"
#include "imaging/color/ColorSystems.h"
#include "imaging/color/Conversions.h"
#include "imaging/color/EColorLookup.h"
#include "support/Images.h"

#include <opencv2/imgproc.hpp>

#include <functional>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnColor;
using namespace Veltrane::Testing;

namespace
{

constexpr int kWidth = 64 + 16 + 7;

std::vector<EColorValue> ColorGrid()
{
    std::vector<EColorValue> colors;
    const float levels[] = {0, 0.004f, 0.1f, 0.35f, 0.5f, 0.8f, 1};
    for (float red : levels)
        for (float green : levels)
            for (float blue : levels)
                colors.push_back({red, green, blue});
    return colors;
}

float Distance(EColorValue a, EColorValue b)
{
    return std::abs(a.C0 - b.C0) + std::abs(a.C1 - b.C1) + std::abs(a.C2 - b.C2);
}

cv::Mat AsMat(const EBaseROI& roi)
{
    return {roi.GetHeight(), roi.GetWidth(), CV_8UC(roi.GetPlanesPerPixel()), roi.PixelAt(0, 0),
            static_cast<size_t>(roi.GetRowPitch())};
}

EImageC24 Flat(EC24 color, int width = 1, int height = 1)
{
    return MakeImage<EC24>(width, height, [=](int, int) { return color; });
}

EC24 Through(const EColorLookup& lookup, EC24 pixel)
{
    lookup.Transform(&pixel, &pixel, 1);
    return pixel;
}

} // namespace

TEST(ColorSystems, AgreeWithAnIndependentLibrary)
{
    const auto peer = [](EColorValue rgb, cv::ColorConversionCodes code) {
        cv::Mat3f pixel(1, 1, cv::Vec3f(rgb.C0, rgb.C1, rgb.C2));
        cv::cvtColor(pixel, pixel, code);
        return pixel(0, 0);
    };
    for (EColorValue rgb : ColorGrid())
    {
        SCOPED_TRACE(testing::Message() << rgb.C0 << ", " << rgb.C1 << ", " << rgb.C2);
        const cv::Vec3f lab = peer(rgb, cv::COLOR_LRGB2Lab), luv = peer(rgb, cv::COLOR_LRGB2Luv);
        const cv::Vec3f hsv = peer(rgb, cv::COLOR_RGB2HSV), hls = peer(rgb, cv::COLOR_RGB2HLS);
        EXPECT_LT(Distance(RgbToLab(rgb), {lab[0], lab[1], lab[2]}), 0.1f);
        EXPECT_LT(Distance(RgbToLuv(rgb), {luv[0], luv[1], luv[2]}), 0.1f);
        EXPECT_LT(Distance(RgbToVsh(rgb), {hsv[2], hsv[1], hsv[0] / 360}), 1e-3f);
        EXPECT_LT(Distance(RgbToLsh(rgb), {hls[1], hls[2], hls[0] / 360}), 1e-3f);
    }
}

TEST(ColorSystems, LeadBackToTheSameColour)
{
    for (int code = EColorSystem_Xyz; code <= EColorSystem_Ysh; ++code)
    {
        const auto system = static_cast<EColorSystem>(code);
        for (EColorValue rgb : ColorGrid())
            ASSERT_LT(Distance(ToRgb(system, FromRgb(system, rgb)), rgb), 1e-4f) << "system " << code;
    }
    EXPECT_ERROR(FromRgb(EColorSystem_GrayLevel, {}), EError_UnsupportedColorTransform);
}

TEST(ColorSystems, QuantiseKnownColours)
{
    constexpr EC24 kWhite(255, 255, 255), kRed(255, 0, 0), kBlue(0, 0, 255);
    const std::tuple<EColorSystem, EC24, EC24> cases[] = {
        {EColorSystem_Xyz, kWhite, kWhite},
        {EColorSystem_Xyz, kRed, {111, 54, 5}},
        {EColorSystem_Lab, kWhite, {255, 128, 128}},
        {EColorSystem_Lab, kRed, {136, 208, 195}},
        {EColorSystem_Luv, kRed, {136, 255, 166}},
        {EColorSystem_Lch, kRed, {136, 104, 28}},
        {EColorSystem_Lch, kWhite, {255, 0, 0}},
        {EColorSystem_Lch, {90, 90, 90}, {168, 0, 0}},
        {EColorSystem_Yuv, kBlue, {29, 255, 107}},
        {EColorSystem_Yuv, {255, 255, 0}, {226, 0, 149}},
        {EColorSystem_Yiq, kRed, {76, 255, 180}},
        {EColorSystem_Yiq, {0, 255, 0}, {150, 69, 0}},
        {EColorSystem_Ish, {200, 80, 20}, {100, 204, 14}},
        {EColorSystem_Ish, {90, 90, 90}, {90, 0, 0}},
        {EColorSystem_Ysh, kBlue, {29, 255, 170}},
    };
    for (const auto& [system, rgb, expected] : cases)
        EXPECT_EQ(ConvertFromRgb(system, rgb), expected) << "system " << system;
    EXPECT_EQ(ConvertToRgb(EColorSystem_Lab, {255, 128, 128}), kWhite);
}

TEST(ColorLookup, InterpolatesCloseToTheDirectConversion)
{
    const EImageC24 source = RandomImage<EC24>(128, 64);
    for (const auto& test : {std::tuple{EColorSystem_Yuv, 6, 2}, {EColorSystem_Xyz, 6, 2}, {EColorSystem_Rgb, 4, 0}})
    {
        const auto [system, bits, tolerance] = test;
        EColorLookup lookup;
        lookup.SetIndexBits(bits);
        lookup.SetInterpolation(true);
        lookup.ConvertFromRgb(system);
        EImageC24 result = source;
        lookup.Transform(&result, &result);
        const auto direct = [&](int x, int y) { return ConvertFromRgb(std::get<0>(test), source.GetPixel(x, y)); };
        EXPECT_TRUE(SamePixels(result, MakeImage<EC24>(128, 64, direct), tolerance));
        EXPECT_EQ(result.GetColorSystem(), system);
    }
}

TEST(ColorLookup, TakesTheNearestNodeOrTheShortWayRoundTheHues)
{
    EColorLookup lookup;
    lookup.ConvertFromRgb(EColorSystem_Rgb);
    EXPECT_EQ(Through(lookup, {3, 13, 254}), EC24(0, 16, 255));

    // Between nodes on both sides of red, a plain mean would be green or cyan.
    lookup.ConvertFromRgb(EColorSystem_Vsh);
    lookup.SetInterpolation(true);
    for (int blue = 30; blue < 60; ++blue)
    {
        const EC24 rgb(200, 44, blue);
        const int error = std::abs(Through(lookup, rgb).C2 - ConvertFromRgb(EColorSystem_Vsh, rgb).C2);
        EXPECT_LE(std::min(error, 255 - error), 1) << blue;
    }
}

namespace
{

/// A 3-D lookup worked out pixel by pixel, straight from its definition: nodes at every step-th level and at 255, each
/// pixel the nearest node, or the mean of the eight around it weighted in sixteenths and rounded, the hues unwrapped
/// round the cut opposite the nearest node's.
struct PlainLookup
{
    int bits;
    bool interpolation;
    bool hasHue;
    std::function<EC24(EC24)> conversion;

    int Step() const { return 256 >> bits; }
    int LevelOf(int node) const { return std::min(node * Step(), 255); }
    int NodeBefore(int level) const { return level / Step(); }
    int Weight(int level) const
    {
        const int node = NodeBefore(level), span = LevelOf(node + 1) - LevelOf(node);
        return span > 0 ? (level % Step() * 16 + span / 2) / span : 0; // the last node may lie on 255 itself
    }
    int Nearest(int level) const { return NodeBefore(level) + (Weight(level) >= 8); }
    EC24 Node(int i, int j, int k) const { return conversion(EC24(LevelOf(i), LevelOf(j), LevelOf(k))); }

    EC24 operator()(EC24 pixel) const
    {
        const EC24 nearest = Node(Nearest(pixel.C0), Nearest(pixel.C1), Nearest(pixel.C2));
        if (!interpolation)
            return nearest;
        const int cut = (nearest.C2 + 127) % 255;
        const auto unwrapped = [&](int hue) { return hasHue && hue < cut ? hue + 255 : hue; };
        const int levels[] = {pixel.C0, pixel.C1, pixel.C2};
        int sums[3] = {};
        for (int corner = 0; corner < 8; ++corner)
        {
            int weight = 1, nodes[3];
            for (int c = 0; c < 3; ++c)
            {
                const bool after = corner >> (2 - c) & 1;
                nodes[c] = NodeBefore(levels[c]) + after;
                weight *= after ? Weight(levels[c]) : 16 - Weight(levels[c]);
            }
            const EC24 node = Node(nodes[0], nodes[1], nodes[2]);
            sums[0] += weight * node.C0;
            sums[1] += weight * node.C1;
            sums[2] += weight * unwrapped(node.C2);
        }
        int last = (sums[2] + 2048) >> 12;
        if (hasHue)
        {
            last -= unwrapped(nearest.C2) - nearest.C2;
            last += last < 0 ? 255 : last > 255 ? -255 : 0;
        }
        return EC24((sums[0] + 2048) >> 12, (sums[1] + 2048) >> 12, last);
    }
};

/// Random pixels, then every level along each axis, so that each node and each weight is met.
EImageC24 VariedImage()
{
    EImageC24 image = RandomImage<EC24>(kWidth, 40, 7);
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < 3; ++y)
        {
            const int level = (x * 3 + y) % 256;
            image.SetPixel(EC24(level, 255 - level, level * 7 % 256), x, y);
        }
    return image;
}

} // namespace

TEST(ColorLookup, GivesWhatEachNodeAndWeightDefine)
{
    const EImageC24 source = VariedImage();
    const auto check = [&](EColorLookup& lookup, const PlainLookup& plain, EColorSystem systemIn) {
        const EImageC24 expected =
            MakeImage<EC24>(kWidth, 40, [&](int x, int y) { return plain(source.GetPixel(x, y)); });
        ForEachInstructionSet([&] {
            EImageC24 result = source;
            result.SetColorSystem(systemIn);
            lookup.Transform(&result, &result);
            EXPECT_TRUE(SamePixels(result, expected))
                << systemIn << " to " << lookup.GetColorSystemOut() << ", " << plain.bits << " bits"
                << (plain.interpolation ? ", interpolated" : "");
        });
    };
    for (int system = EColorSystem_Xyz; system <= EColorSystem_Ysh; ++system)
        for (int bits = 4; bits <= 6; ++bits)
            for (bool interpolation : {false, true})
            {
                const auto other = static_cast<EColorSystem>(system);
                EColorLookup lookup;
                lookup.SetIndexBits(bits);
                lookup.SetInterpolation(interpolation);

                lookup.ConvertFromRgb(other);
                check(lookup,
                      {bits, interpolation, HasHue(other), [=](EC24 rgb) { return ConvertFromRgb(other, rgb); }},
                      EColorSystem_Rgb);
                lookup.ConvertToRgb(other);
                check(lookup, {bits, interpolation, false, [=](EC24 pixel) { return ConvertToRgb(other, pixel); }},
                      other);
                // The second gain in the same system reuses what the first worked out.
                for (const float gain : {1.1f, 0.8f})
                {
                    lookup.AdjustGainOffset(other, gain, -0.05f, 0.9f, 0.1f, 1, 0.3f);
                    check(lookup,
                          {bits, interpolation, false,
                           [&](EC24 rgb) {
                               const EColorValue c = FromRgb(other, DequantizeRgb(rgb));
                               return QuantizeRgb(ToRgb(other, {c.C0 * gain - 0.05f, c.C1 * 0.9f + 0.1f, c.C2 + 0.3f}));
                           }},
                          EColorSystem_Rgb);
                }
            }
}

TEST(ColorLookup, LooksUpALargeRoiRowByRowAsItWouldPixelByPixel)
{
    // At an offset in a wider image, so that each row begins away from the last one's end, and with rows whose length
    // is no multiple of a vector's lanes.
    constexpr int kLeft = 30, kTop = 10, kRoiWidth = 650, kRoiHeight = 300;
    const EImageC24 original = RandomImage<EC24>(kLeft + kRoiWidth + 20, kTop + kRoiHeight + 10, 3);
    const auto adjusted = [](EC24 rgb) {
        const EColorValue c = FromRgb(EColorSystem_Lch, DequantizeRgb(rgb));
        return QuantizeRgb(ToRgb(EColorSystem_Lch, {c.C0 * 1.2f + 5, c.C1 * 0.8f, c.C2 + 0.1f}));
    };
    const PlainLookup plain{6, true, false, adjusted};
    EImageC24 expected = MakeImage<EC24>(original.GetWidth(), original.GetHeight(), [&](int x, int y) {
        const bool inside = x >= kLeft && x < kLeft + kRoiWidth && y >= kTop && y < kTop + kRoiHeight;
        return inside ? plain(original.GetPixel(x, y)) : original.GetPixel(x, y);
    });

    EColorLookup lookup;
    lookup.SetIndexBits(6);
    lookup.SetInterpolation(true);
    lookup.AdjustGainOffset(EColorSystem_Lch, 1.2f, 5, 0.8f, 0, 1, 0.1f);
    EImageC24 image = original, other(kRoiWidth, kRoiHeight);
    EROIC24 roi(&image, kLeft, kTop, kRoiWidth, kRoiHeight);
    const EROIC24 expectedRoi(&expected, kLeft, kTop, kRoiWidth, kRoiHeight);
    lookup.Transform(&roi, &other);
    EXPECT_TRUE(SamePixels(other, expectedRoi));
    lookup.Transform(&roi, &roi);
    EXPECT_TRUE(SamePixels(image, expected));
}

TEST(ColorLookup, AdjustsInTheUnitsOfASystemAndBalancesWhite)
{
    EColorLookup lookup;
    lookup.AdjustGainOffset(EColorSystem_Rgb, 0.5f, 0, 1, 0.2f, 2, 0);
    EXPECT_EQ(Through(lookup, {80, 80, 160}), EC24(40, 131, 255));
    lookup.AdjustGainOffset(EColorSystem_Vsh, 1, 0, 1, 0, 1, 2.0f / 3);
    EXPECT_EQ(Through(lookup, {0, 0, 200}), EC24(0, 200, 0));
    lookup.AdjustGainOffset(EColorSystem_Lab, 0, 50, 0, 0, 0, 0);
    EXPECT_EQ(Through(lookup, {0, 0, 200}), EC24(47, 47, 47));

    lookup.WhiteBalance(1, 1, 200, 100, 60);
    EXPECT_EQ(Through(lookup, {200, 100, 60}), EC24(120, 120, 120));
    lookup.WhiteBalance(2, 2);
    EXPECT_EQ(Through(lookup, {0, 51, 200}), EC24(0, 41, 255));
    EXPECT_ERROR(lookup.WhiteBalance(1, 0), EError_Parameter2OutOfRange);
    EXPECT_ERROR(lookup.WhiteBalance(1, 1, 1, 1, -1), EError_Parameter5OutOfRange);
    EXPECT_ERROR(lookup.ConvertToRgb(EColorSystem_NoColor), EError_UnsupportedColorTransform);
    EXPECT_EQ(Through(lookup, {0, 51, 200}), EC24(0, 41, 255));
}

TEST(ColorLookup, NeedsATableAndASourceOfItsSystem)
{
    EImageC24 image = Flat({0, 0, 255});
    EImageBW8 grey(1, 1);
    EColorLookup lookup;
    EXPECT_ERROR(lookup.Transform(&image, &image), EError_ColorLookupNotInitialized);
    lookup.ConvertToRgb(EColorSystem_Lab);
    lookup.SetIndexBits(5);
    EXPECT_ERROR(lookup.Transform(&image, &image), EError_ColorSystemMismatch);
    EXPECT_ERROR(TransformBayer(&grey, &grey, &lookup), EError_UnsupportedColorTransform);
    EXPECT_ERROR(lookup.SetIndexBits(7), EError_Parameter1OutOfRange);

    lookup.ConvertFromRgb(EColorSystem_Vsh);
    lookup.SetIndexBits(4);
    EXPECT_ERROR(lookup.Transform(&image, &image), EError_ColorLookupNotInitialized);
    GetComponent(&image, &grey, 2, &lookup);
    EXPECT_EQ(grey.GetPixel(0, 0), EBW8(170));
}

TEST(ColorLookup, RefusesARunWithANegativeCountOrNoPixels)
{
    EColorLookup lookup;
    EC24 run[] = {EC24(0, 0, 255)};
    for (const bool isSeparable : {true, false})
    {
        isSeparable ? lookup.WhiteBalance() : lookup.ConvertFromRgb(EColorSystem_Lab);
        EXPECT_ERROR(lookup.Transform(run, run, -1), EError_Parameter3OutOfRange) << isSeparable;
        EXPECT_ERROR(lookup.Transform(nullptr, run, 1), EError_NullPointer) << isSeparable;
        EXPECT_ERROR(lookup.Transform(run, nullptr, 1), EError_NullPointer) << isSeparable;
        lookup.Transform(nullptr, nullptr, 0);
        EXPECT_EQ(run[0], EC24(0, 0, 255)) << isSeparable;
    }
}

TEST(ColorConversions, MoveComponentsAndWeighThemIntoGrey)
{
    const EImageC24 source = RandomImage<EC24>(kWidth, 5);
    const EImageBW8 ramp = MakeImage(256, 1, [](int x, int) { return x; });
    const auto luma = [&](int x, int y) {
        const EC24 p = source.GetPixel(x, y);
        return std::lround(0.299 * p.C0 + 0.587 * p.C1 + 0.114 * p.C2);
    };
    EImageBW8 firstGrey(kWidth, 5);
    ZarnImage::Convert(&source, &firstGrey);
    EXPECT_TRUE(SamePixels(firstGrey, MakeImage(kWidth, 5, luma), 1));

    ForEachInstructionSet([&] {
        EImageBW8 grey(kWidth, 5), levels(256, 1);
        EImageC24 rotated(kWidth, 5), greys(256, 1);
        ZarnImage::Convert(&source, &grey);
        EXPECT_TRUE(SamePixels(grey, firstGrey));
        ZarnImage::Convert(&ramp, &greys);
        ZarnImage::Convert(&greys, &levels);
        EXPECT_TRUE(SamePixels(levels, ramp));

        for (int component = 0; component < 3; ++component)
        {
            GetComponent(&source, &grey, component);
            SetComponent(&grey, &rotated, (component + 1) % 3);
        }
        EXPECT_TRUE(SamePixels(rotated, MakeImage<EC24>(kWidth, 5, [&](int x, int y) {
                                   const EC24 p = source.GetPixel(x, y);
                                   return EC24(p.C2, p.C0, p.C1);
                               })));
        EXPECT_ERROR(SetComponent(&grey, &rotated, 3), EError_Parameter3OutOfRange);
    });
}

TEST(Bayer, KeepsFlatColoursInEveryPhaseAndInAnyRoi)
{
    constexpr EC24 kColor(200, 90, 30);
    EColorLookup balance;
    balance.WhiteBalance(0.75f, 1, 200, 90, 30);
    for (int phase = 0; phase < 4; ++phase)
    {
        SCOPED_TRACE(phase);
        const bool evenColumn = phase & 1, evenRow = phase & 2;
        const EImageC24 flat = Flat(kColor, kWidth + 1, 6);
        EImageBW8 mosaic(kWidth + 1, 6);
        C24ToBayer(&flat, &mosaic, evenColumn, evenRow);
        EXPECT_EQ(mosaic.GetPixel(evenColumn ? 2 : 3, evenRow ? 2 : 3), EBW8(200));

        for (int left : {0, 1})
        {
            const EROIBW8 roi(&mosaic, left, 1 - left, kWidth, 5);
            for (int method = 0; method < 3; ++method)
            {
                EImageC24 result(kWidth, 5);
                BayerToC24(&roi, &result, evenColumn, evenRow, method > 0, method > 1);
                EXPECT_TRUE(SamePixels(result, Flat(kColor, kWidth, 5))) << "method " << method;
            }
            EImageBW8 balanced(kWidth, 5);
            TransformBayer(&roi, &balanced, &balance, evenColumn, evenRow);
            EXPECT_TRUE(SamePixels(balanced, MakeImage(kWidth, 5, [](int, int) { return 80; })));
        }
    }
}

TEST(Bayer, InterpolatesAsAnIndependentLibraryDoes)
{
    const EImageBW8 mosaic = RandomImage(kWidth, 12);
    cv::Mat peer;
    cv::cvtColor(AsMat(mosaic), peer, cv::COLOR_BayerRGGB2BGR);
    EImageC24 firstImproved(kWidth, 12);
    BayerToC24(&mosaic, &firstImproved, true, true, true, true);

    ForEachInstructionSet([&] {
        EImageC24 result(kWidth, 12);
        BayerToC24(&mosaic, &result);
        const cv::Rect inside(1, 1, kWidth - 2, 10);
        EXPECT_EQ(cv::norm(AsMat(result)(inside), peer(inside), cv::NORM_INF), 0);
        BayerToC24(&mosaic, &result, true, true, true, true);
        EXPECT_TRUE(SamePixels(result, firstImproved));
    });
}

TEST(Bayer, KeepsAGreenEdgeSharpInTheImprovedForm)
{
    for (bool vertical : {true, false})
    {
        const EImageBW8 edge = MakeImage(kWidth, 12, [=](int x, int y) { return (vertical ? x : y) < 5 ? 20 : 220; });
        EImageC24 result(kWidth, 12);
        EImageBW8 green(kWidth, 12);
        BayerToC24(&edge, &result, true, true, true, true);
        GetComponent(&result, &green, 1);
        EXPECT_TRUE(SamePixels(green, edge));
    }
}

TEST(Bayer, CopesWithASinglePixelAndRefusesALooseRoi)
{
    const EImageBW8 pixel = MakeImage(1, 1, [](int, int) { return 7; });
    EImageC24 result(1, 1);
    for (bool interpolate : {false, true})
    {
        BayerToC24(&pixel, &result, false, true, interpolate);
        EXPECT_EQ(result.GetPixel(0, 0), EC24(7, 7, 7));
    }
    const EROIBW8 loose;
    EXPECT_ERROR(BayerToC24(&loose, &result), EError_NoImageAncestor);
}
