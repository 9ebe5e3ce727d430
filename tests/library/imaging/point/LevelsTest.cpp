#include "core/Rounding.h"
#include "imaging/color/EColorLookup.h"
#include "imaging/point/Arithmetic.h"
#include "imaging/point/MaskImage.h"
#include "imaging/point/Thresholds.h"
#include "imaging/point/Uniformize.h"
#include "support/Images.h"

#include <tuple>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnImage;
using namespace Veltrane::Testing;

namespace
{

constexpr int kWidth = 256 + 16 + 5, kHeight = 6;

/// Expects an operation to give each level of a ramp the value of a formula, on every instruction set.
void ExpectMapping(const std::function<void(const EROIBW8*, EROIBW8*)>& operation,
                   const std::function<int(int)>& formula)
{
    const EImageBW8 ramp = MakeImage(kWidth, 2, [](int x, int) { return x % 256; });
    const EImageBW8 expected = MakeImage(kWidth, 2, [&](int x, int) { return SaturateToByte(formula(x % 256)); });
    ForEachInstructionSet([&] {
        EImageBW8 image = ramp;
        operation(&image, &image);
        EXPECT_TRUE(SamePixels(image, expected));
    });
}

bool Compares(int a, EComparison comparison, int b)
{
    const bool answers[] = {(a < b), a <= b, a == b, a >= b, (a > b), a != b};
    return answers[comparison];
}

template <class Pixel>
int ByteOf(const EROI<Pixel>& image, int index, int y)
{
    return image.PixelAt(0, y)[index];
}

template <class Pixel, class Vector>
void CheckUniformize(Pixel light, Pixel dark)
{
    const auto source = RandomImage<Pixel>(kWidth, kHeight, 1);
    auto bright = RandomImage<Pixel>(kWidth, kHeight, 2), dim = RandomImage<Pixel>(kWidth, kHeight, 3);
    bright.SetPixel(Pixel(), 5, 0);
    dim.SetPixel(bright.GetPixel(6, 0), 6, 0);
    Vector brightRow, dimRow;
    for (int x = 0; x < kWidth; ++x)
    {
        brightRow.AddElement(bright.GetPixel(x, 0));
        dimRow.AddElement(dim.GetPixel(x, 0));
    }

    EImage<Pixel> result(kWidth, kHeight), expected(kWidth, kHeight);
    using Formula = int (*)(int s, int L, int l, int D, int d);
    const auto expect = [&](const std::function<void()>& call, bool byColumns, Formula formula) {
        for (int y = 0; y < kHeight; ++y)
            for (size_t i = 0; i < kWidth * sizeof(Pixel); ++i)
                expected.PixelAt(0, y)[i] = SaturateToByte(formula(
                    ByteOf(source, i, y), reinterpret_cast<const uint8_t*>(&light)[i % sizeof(Pixel)],
                    ByteOf(bright, i, byColumns ? 0 : y), reinterpret_cast<const uint8_t*>(&dark)[i % sizeof(Pixel)],
                    ByteOf(dim, i, byColumns ? 0 : y)));
        ForEachInstructionSet([&] {
            Fill(&result, dark);
            call();
            EXPECT_TRUE(SamePixels(result, expected));
        });
    };
    const Formula additive = [](int s, int L, int l, int, int) { return s + L - l; };
    expect([&] { Uniformize(&source, light, &bright, &result, false); }, false, additive);
    expect([&] { Uniformize(&source, light, &brightRow, &result, false); }, true, additive);
    expect([&] { Uniformize(&source, light, &bright, &result); }, false,
           [](int s, int L, int l, int, int) { return l ? s * L / l : 255; });
    expect([&] { Uniformize(&source, light, &brightRow, &result); }, true,
           [](int s, int L, int l, int, int) { return l ? s * (L * 4096 / l) >> 12 : 255; });
    expect([&] { Uniformize(&source, light, &bright, dark, &dim, &result); }, false,
           [](int s, int L, int l, int D, int d) { return l == d ? 255 : (s - d) * (L - D) / (l - d) + D; });
    expect([&] { Uniformize(&source, light, &brightRow, dark, &dimRow, &result); }, true,
           [](int s, int L, int l, int D, int d) {
               return l == d ? 255 : (s * ((L - D) * 4096 / (l - d)) >> 12) + D - d * (L - D) / (l - d);
           });

    dimRow.RemoveElement(0);
    dim.SetSize(kWidth, 1);
    EXPECT_ERROR(Uniformize(&source, light, &brightRow, dark, &dimRow, &result), EError_InvalidVectorLength);
    EXPECT_ERROR(Uniformize(&source, light, &dim, &result), EError_ImageSizeMismatch);
}

} // namespace

TEST(GainOffset, RoundsHalvesAwayFromZeroAndSaturates)
{
    ExpectMapping([](auto in, auto out) { GainOffset(in, out, 1.5f, -30); },
                  [](int v) { return (3 * v + 1) / 2 - 30; });
    ExpectMapping([](auto in, auto out) { GainOffset(in, out, -1, 255); }, [](int v) { return 255 - v; });
    ExpectMapping([](auto in, auto out) { GainOffset(in, out, 1e30f, 0); }, [](int v) { return v ? 255 : 0; });

    const EImageBW8 source = RandomImage(16, 4), before = RandomImage(16, 4, 2);
    EImageBW8 result = before;
    EXPECT_ERROR(GainOffset(&source, &result, NAN, 0), EError_Parameter3OutOfRange);
    EXPECT_ERROR(GainOffset(&source, &result, INFINITY, 0), EError_Parameter3OutOfRange);
    EXPECT_ERROR(GainOffset(&source, &result, 1, NAN), EError_Parameter4OutOfRange);
    EXPECT_TRUE(SamePixels(result, before));
}

TEST(Equalize, SpreadsLevelsByTheirRankEvenInAHugeImage)
{
    // 255 times the 18 million darker pixels does not fit in 32 bits.
    EImageBW8 image(5000, 4000);
    EROIBW8 middle(&image, 0, 1000, 5000, 2600), bright(&image, 0, 3600, 5000, 400);
    Fill(&middle, 7);
    Fill(&bright, 8);
    Equalize(&image, &image);
    EXPECT_EQ(image.GetPixel(0, 0), EBW8(0));
    EXPECT_EQ(middle.GetPixel(0, 0), EBW8(255 / 4));
    EXPECT_EQ(bright.GetPixel(0, 0), EBW8(255 * 9 / 10));
}

TEST(Threshold, PutsTheLevelItselfInTheUpperClass)
{
    for (int level : {0, 130, 255})
        ExpectMapping([=](auto in, auto out) { Threshold(in, out, level); },
                      [=](int v) { return v < level ? 0 : 255; });
    ExpectMapping([](auto in, auto out) { Threshold(in, out, EThresholdMode_Relative, 3, 9, 1); },
                  [](int) { return 3; });
    ExpectMapping([](auto in, auto out) { Threshold(in, out, EThresholdMode_Relative, 3, 9, 0.5f); },
                  [](int v) { return v + 21 < kWidth / 2 ? 3 : 9; });

    EImageBW8 image(4, 4), empty;
    EXPECT_ERROR(Threshold(&image, &empty, 1), EError_NoImageMemory);
    EXPECT_ERROR(Threshold(&image, &image, 256), EError_Parameter2OutOfRange);
}

/// Whole images, whose rows follow one another, go through in one run; parts of images row by row, and in place too,
/// without touching the pixels beside them.
TEST(Threshold, ClassifiesWholeImagesAndPartsAlike)
{
    for (const auto& [width, x, y] : {std::tuple{64, 0, 0}, {71, 3, 2}})
    {
        EImageBW8 image = RandomImage(width, 33 + y, 4), result(64, 33), expected = image;
        EROIBW8 part(&image, x, y, 64, 33);
        for (int j = 0; j < 33; ++j)
            for (int i = 0; i < 64; ++i)
            {
                const int level = part.GetPixel(i, j).Value;
                expected.SetPixel(level > 200 ? 3 : level < 60 ? 1 : 2, x + i, y + j);
            }
        DoubleThreshold(&part, &result, 60, 200, 1, 2, 3);
        EXPECT_TRUE(SamePixels(result, EROIBW8(&expected, x, y, 64, 33))) << width;
        DoubleThreshold(&part, &part, 60, 200, 1, 2, 3);
        EXPECT_TRUE(SamePixels(image, expected)) << width;
    }
}

TEST(DoubleThreshold, KeepsBothLevelsInTheMiddleClass)
{
    for (const auto& bounds : {std::pair{60, 200}, {200, 60}, {-5, 300}, {256, 300}, {-9, -1}})
        ExpectMapping([&](auto in, auto out) { DoubleThreshold(in, out, bounds.first, bounds.second, 1, 2, 3); },
                      [&](int v) { return v > bounds.second  ? 3
                                          : v < bounds.first ? 1
                                                             : 2; });
}

TEST(CompareConstant, AnswersEveryComparisonInGreyAndColour)
{
    constexpr uint8_t kLevels[] = {0, 129, 130, 131, 255};
    const auto colorAt = [&](int x, int) { return EC24(kLevels[x % 5], kLevels[x / 5 % 5], kLevels[x / 25]); };
    const EImageC24 colors = MakeImage<EC24>(125, 1, colorAt);
    for (int code = EComparison_Less; code <= EComparison_Different; ++code)
    {
        const auto kind = static_cast<EComparison>(code);
        for (int value : {0, 130, 255})
        {
            SCOPED_TRACE(testing::Message() << "comparison " << code << " with " << value);
            ExpectMapping([=](auto in, auto out) { CompareConstantBW8(out, in, kind, value); },
                          [=](int v) { return 255 * Compares(v, kind, value); });

            const EC24 color(131, value, 129);
            const EImageBW8 expected = MakeImage(125, 1, [&](int x, int y) {
                const EC24 p = colorAt(x, y);
                const bool all = Compares(p.C0, kind, 131) && Compares(p.C1, kind, value) && Compares(p.C2, kind, 129);
                return 255 * (kind == EComparison_Different ? p != color : all);
            });
            ForEachInstructionSet([&] {
                EImageBW8 result = RandomImage(125, 1);
                CompareConstantC24(&result, &colors, color, kind);
                EXPECT_TRUE(SamePixels(result, expected));

                const EImageC24 plain = MakeImage<EC24>(125, 1, [&](int, int) { return color; });
                EImageBW8 unsized;
                CompareImagesC24(&unsized, &colors, &plain, kind);
                EXPECT_TRUE(SamePixels(unsized, expected));
            });
        }
    }
}

TEST(CompareImages, AnswersEveryComparisonInBothDepths)
{
    const auto first = [](int x, int) { return x % 3 * 127; };
    const auto second = [](int x, int y) { return (x / 3 + y) % 3 * 127; };
    const EImageBW8 bytes = MakeImage(kWidth, 2, first), otherBytes = MakeImage(kWidth, 2, second);
    const EImageBW16 words = MakeImage<EBW16>(kWidth, 2, [&](int x, int y) { return first(x, y) * 258; });
    const EImageBW16 otherWords = MakeImage<EBW16>(kWidth, 2, [&](int x, int y) { return second(x, y) * 258; });
    for (int code = EComparison_Less; code <= EComparison_Different; ++code)
    {
        const auto kind = static_cast<EComparison>(code);
        const auto answers = [&](auto other) {
            return MakeImage(kWidth, 2, [&](int x, int y) { return 255 * Compares(first(x, y), kind, other(x, y)); });
        };
        ForEachInstructionSet([&] {
            EImageBW8 ofBytes, ofWords;
            CompareImagesBW8(&ofBytes, &bytes, &otherBytes, kind);
            EXPECT_TRUE(SamePixels(ofBytes, answers(second))) << code;
            CompareImagesBW16(&ofWords, &words, &otherWords, kind);
            EXPECT_TRUE(SamePixels(ofWords, answers(second))) << code;
            CompareConstantBW16(&ofWords, &words, 127 * 258, kind);
            EXPECT_TRUE(SamePixels(ofWords, answers([](int, int) { return 127; }))) << code;
        });
    }
    EImageBW8 result, small(2, 2);
    EXPECT_ERROR(CompareImagesBW8(&result, &bytes, &small, EComparison_Less), EError_ImageProcessingFailed);
}

TEST(MaskImage, PaintsOnEitherSideOfTheMask)
{
    const EImageBW8 mask = MakeImage(kWidth, 2, [](int x, int) { return x % 256 % 3; });
    ExpectMapping([&](auto, auto out) { MaskImage(7, MaskImage::Mode::WhereNotZero).Apply(out, &mask); },
                  [](int v) { return v % 3 ? 7 : v; });
    ExpectMapping([&](auto, auto out) { MaskImage(7, MaskImage::Mode::WhereZero).Apply(out, &mask); },
                  [](int v) { return v % 3 ? v : 7; });
}

TEST(Threshold, SelectsColoursThroughALookup)
{
    const EC24 colors[] = {{0, 200, 0}, {0, 40, 0}, {200, 0, 0}, {0, 0, 200}};
    const EImageC24 source = MakeImage<EC24>(4, 1, [&](int x, int) { return colors[x]; });
    EImageBW8 result(4, 1);
    EColorLookup lookup;
    const auto selectGreenHues = [&] {
        Threshold(&source, &result, EC24(0, 128, 80), EC24(255, 255, 90), &lookup, 1, 2);
    };
    EXPECT_EQ(ErrorOf(selectGreenHues), EError_ColorLookupNotInitialized);
    lookup.ConvertFromRgb(EColorSystem_Vsh);
    selectGreenHues();
    EXPECT_TRUE(SamePixels(result, MakeImage(4, 1, [](int x, int) { return x < 2 ? 2 : 1; })));
}

TEST(ConvertBW1ToBW8, StartsInTheMiddleOfAByte)
{
    EImageBW1 bits = MakeImage<EBW1>(40, 2, [](int x, int y) { return (x + y) % 3 == 0; });
    const EROIBW1 roi(&bits, 11, 1, 20, 1);
    EImageBW8 result(20, 1);
    ConvertBW1ToBW8(&result, &roi);
    EXPECT_TRUE(SamePixels(result, MakeImage(20, 1, [](int x, int) { return x % 3 == 0 ? 255 : 0; })));
}

TEST(Uniformize, FollowsItsFormulasWithImagesAndVectors)
{
    CheckUniformize<EBW8, EBW8Vector>(220, 15);
    CheckUniformize<EC24, EC24Vector>({255, 180, 20}, {0, 30, 90});
}
