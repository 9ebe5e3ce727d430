#include "imaging/transforms/Rendering3D.h"
#include "imaging/transforms/Resampling.h"
#include "imaging/transforms/Warp.h"

#include "core/engine/CacheShare.h"

#include "support/Mats.h"

#include <array>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace ZarnImage;

EImageBW8 SmoothImage(int width, int height)
{
    return MakeImage(width, height, [](int x, int y) { return 128 + 60 * std::sin(x / 9.0) + 60 * std::cos(y / 7.0); });
}

/// Compares with the reference wherever it samples two pixels or more inside the source.
void ExpectAffine(const EROIBW8& source, const EROIBW8& result, const std::vector<cv::Point2f>& from,
                  const std::vector<cv::Point2f>& to)
{
    const cv::Scalar half(0.5, 0.5);
    const cv::Mat map = cv::getAffineTransform(cv::Mat(cv::Mat(from) - half), cv::Mat(cv::Mat(to) - half));
    cv::Mat expected, inside, core = cv::Mat::zeros(AsMat(source).size(), CV_8U);
    core({2, 2, core.cols - 4, core.rows - 4}) = 255;
    cv::warpAffine(AsMat(source), expected, map, AsMat(result).size());
    cv::warpAffine(core, inside, map, expected.size(), cv::INTER_NEAREST);
    EXPECT_GT(cv::countNonZero(inside), 5000);
    EXPECT_LE(cv::norm(AsMat(result), expected, cv::NORM_INF, inside), 2);
}

TEST(Resampling, QuarterTurnsAndIdentitiesAreExact)
{
    const EImageBW8 source = RandomImage(640, 480);
    EImageBW8 turned(480, 640);
    cv::Mat expected;
    cv::rotate(AsMat(source), expected, cv::ROTATE_90_COUNTERCLOCKWISE);
    ScaleRotate(&source, 320, 240, 240, 320, 1, 1, 90, &turned);
    EXPECT_TRUE(SamePixels(turned, ImageOf(expected)));

    cv::copyMakeBorder(AsMat(source), expected, 1, 2, 3, 4, cv::BORDER_CONSTANT);
    for (const int bits : {0, 4, 8})
    {
        EImageBW8 framed = RandomImage(647, 483);
        ScaleRotate(&source, 0, 0, 3, 1, 1, 1, 0, &framed, bits);
        EXPECT_TRUE(SamePixels(framed, ImageOf(expected))) << bits;
    }
}

TEST(Resampling, PivotsLandOnTheirCounterparts)
{
    const EImageBW8 source = SmoothImage(160, 120);
    EImageBW8 result(150, 140);
    ScaleRotate(&source, 80, 60, 70, 75, 1.5f, 0.75f, 30, &result, 8);
    ExpectAffine(source, result, {{80, 60}, {180, 60}, {80, 160}}, {{70, 75}, {199.904f, 0}, {107.5f, 139.952f}});

    Register(&source, &result, 50, 40, 90, 40, 60, 30, 90, 70, 8, true);
    ExpectAffine(source, result, {{50, 40}, {90, 40}, {50, 80}}, {{60, 30}, {90, 70}, {20, 60}});
    Register(&source, &result, 50, 40, 90, 40, 60, 30, 90, 70, 8);
    ExpectAffine(source, result, {{50, 40}, {90, 40}, {50, 80}}, {{60, 30}, {84, 62}, {28, 54}});
    Register(&source, &result, 10, 20, 140, 30, 60, 100, 130, 10, 20, 40, 100, 120, 8);
    ExpectAffine(source, result, {{10, 20}, {140, 30}, {60, 100}}, {{130, 10}, {20, 40}, {100, 120}});
}

TEST(Resampling, NearestPixelsAreThoseOfTheReferenceExceptAtTheirBorders)
{
    const EImageBW8 source = RandomImage(640, 480);
    EImageBW8 result(640, 480);
    cv::Mat expected;
    ScaleRotate(&source, 320, 240, 320, 240, 1.2f, 1.2f, 25, &result);
    cv::warpAffine(AsMat(source), expected, cv::getRotationMatrix2D({319.5f, 239.5f}, 25, 1.2), {640, 480},
                   cv::INTER_NEAREST);
    EXPECT_LT(cv::countNonZero(AsMat(result) != expected), 0.015 * 640 * 480);
}

TEST(Resampling, WeightsAndResultsTruncateAndEdgesReachHalfAPixel)
{
    // A shift by 27/64 leaves 37/64 as the weight of the right neighbour, or 9/16 in four bits.
    const auto source = MakeImage(2, 1, [](int x, int) { return x ? 250 : 10; });
    for (const auto& [bits, between] : {std::pair(4, 145), {8, 148}})
    {
        EImageBW8 result(3, 1);
        AffineTransform(&source, 1, 0, 27 / 64.0f, 0, 1, 0, &result, bits);
        EXPECT_TRUE(SamePixels(result, ImageOf(cv::Mat(cv::Matx13f(10, between, 0)))));
    }
}

TEST(Resampling, ColorEqualsGreyPerComponentOnEveryInstructionSetAndInPlace)
{
    const auto source = RandomImage<EC24>(67, 41);
    for (const int bits : {0, 4, 8})
        for (const float angle : {0.0f, 17.0f, 200.0f})
        {
            const auto transform = [&](auto image) {
                ScaleRotate(&image, 30, 20, 35, 22, 1.1f, 0.8f, angle, &image, bits);
                return image;
            };
            EImageC24 expected(67, 41);
            ScaleRotate(&source, 30, 20, 35, 22, 1.1f, 0.8f, angle, &expected, bits);
            cv::Mat from[3], to[3];
            cv::split(AsMat(source), from);
            cv::split(AsMat(expected), to);
            ForEachInstructionSet([&] {
                EXPECT_TRUE(SamePixels(transform(source), expected));
                for (int c = 0; c < 3; ++c)
                    EXPECT_TRUE(SamePixels(transform(ImageOf(from[c])), ImageOf(to[c])));
            });
        }
}

/// The resampler written out pixel by pixel, as its fixed-point sums are defined: one source position for each
/// destination pixel, its bands half a pixel wide along the edges, and its weights and results truncated.
cv::Mat PlainAffine(const cv::Mat& source, std::array<float, 6> map, cv::Size size, int bits)
{
    const auto [m00, m01, t0, m10, m11, t1] = map;
    const float det = m00 * m11 - m01 * m10, a = m11 / det, b = -m01 / det, c = -m10 / det, d = m00 / det;
    const auto fixed = [](float value) { return static_cast<int64_t>(value * 65536); };
    const int64_t dxx = fixed(a), dxy = fixed(b), dyx = fixed(c), dyy = fixed(d);
    const int64_t x0 = fixed(-(a * t0 + b * t1)), y0 = fixed(-(c * t0 + d * t1));
    const int64_t half = bits == 0 ? 0 : 65536, w16 = source.cols * int64_t{65536}, h16 = source.rows * int64_t{65536};
    const int channels = source.channels(), full = 1 << bits;
    cv::Mat result = cv::Mat::zeros(size, source.type());
    for (int j = 0; j < size.height; ++j)
        for (int i = 0; i < size.width; ++i)
        {
            const int64_t x = x0 + i * dxx + j * dxy + ((dxx + dxy + half) >> 1);
            const int64_t y = y0 + i * dyx + j * dyy + ((dyx + dyy + half) >> 1);
            for (int k = 0; k < channels; ++k)
            {
                const auto at = [&](int64_t column, int64_t row) {
                    return int{source.ptr(row)[column * channels + k]};
                };
                uint8_t& pixel = result.ptr(j)[i * channels + k];
                if (bits == 0)
                {
                    if (x >= 0 && x < w16 && y >= 0 && y < h16)
                        pixel = static_cast<uint8_t>(at(x >> 16, y >> 16));
                    continue;
                }
                if (x < 32768 || y < 32768 || x >= w16 + 32768 || y >= h16 + 32768)
                    continue;
                const bool leftBand = x < 65536, rightBand = x >= w16, topBand = y < 65536, bottomBand = y >= h16;
                const int64_t left = leftBand ? 0 : rightBand ? source.cols - 1 : (x >> 16) - 1;
                const int64_t top = topBand ? 0 : bottomBand ? source.rows - 1 : (y >> 16) - 1;
                const int fx = static_cast<int>((x & 0xFFFF) >> (16 - bits)),
                          fy = static_cast<int>((y & 0xFFFF) >> (16 - bits));
                const bool alongX = !leftBand && !rightBand, alongY = !topBand && !bottomBand;
                if (alongX && alongY)
                {
                    const int upper = at(left, top) * (full - fx) + at(left + 1, top) * fx;
                    const int lower = at(left, top + 1) * (full - fx) + at(left + 1, top + 1) * fx;
                    pixel = static_cast<uint8_t>((upper * (full - fy) + lower * fy) >> 2 * bits);
                }
                else if (alongX)
                    pixel = static_cast<uint8_t>((at(left, top) * (full - fx) + at(left + 1, top) * fx) >> bits);
                else if (alongY)
                    pixel = static_cast<uint8_t>((at(left, top) * (full - fy) + at(left, top + 1) * fy) >> bits);
                else
                    pixel = static_cast<uint8_t>(at(left, top));
            }
        }
    return result;
}

/// Turns steep and shallow, mirrored, partly beyond the source, and scales up and down without a turn, whose nearest
/// pixels repeat rows, on a destination of many rows and of columns enough for several tiles: every pixel has the bits
/// of the plain sums.
TEST(Resampling, EveryPixelHasTheBitsOfThePlainFixedPointSums)
{
    const auto color = RandomImage<EC24>(700, 330, 3);
    cv::Mat grey;
    cv::cvtColor(AsMat(color), grey, cv::COLOR_BGR2GRAY);
    const auto turn = [](float degrees, float scale, float x, float y) {
        const float c = std::cos(degrees / 57.29578f) * scale, s = std::sin(degrees / 57.29578f) * scale;
        return std::array{c, s, x, -s, c, y};
    };
    const std::array<float, 6> maps[] = {
        turn(15, 1.25f, -60, 40),  turn(75, 1, 150, 500),        turn(-100, 0.9f, 300, -20),
        turn(200, 1.1f, 640, 330), {-1, 0, 699.5f, 0, 1, 0.25f}, {1.7f, 0.3f, -400, 0.2f, 0.6f, -30},
        {4, 0, -30.3f, 0, 3, -20}, {0.55f, 0, 5, 0, 0.8f, 2.7f}, {0.35f, 0, 0, 0, 1, 0}};
    const EImageBW8 greySource = ImageOf(grey);
    for (const auto& map : maps)
        for (const int bits : {0, 4, 8})
        {
            const cv::Size size(620, 210);
            const auto transform = [&](const auto& source) {
                auto result = source;
                result.SetSize(size.width, size.height);
                AffineTransform(&source, map[0], map[1], map[2], map[3], map[4], map[5], &result, bits);
                return result;
            };
            const EImageC24 expectedColor = ImageOf<EC24>(PlainAffine(AsMat(color), map, size, bits));
            const EImageBW8 expectedGrey = ImageOf(PlainAffine(grey, map, size, bits));
            ForEachInstructionSet([&] {
                EXPECT_TRUE(SamePixels(transform(color), expectedColor)) << map[0] << " " << map[1] << " " << bits;
                EXPECT_TRUE(SamePixels(transform(greySource), expectedGrey)) << map[0] << " " << map[1] << " " << bits;
            });
        }
}

TEST(Resampling, PositionsBeyond32768DoNotWrap)
{
    EImageBW8 source = RandomImage(70000, 2), result(40, 2);
    for (const int bits : {0, 8})
    {
        ScaleRotate(&source, 66000, 0, 0, 0, 1, 1, 0, &result, bits);
        EXPECT_TRUE(SamePixels(result, EROIBW8(&source, 66000, 0, 40, 2)));
        ScaleRotate(&source, 0, 65536, 0, 0, 1, 1, 0, &result, bits);
        EXPECT_TRUE(SamePixels(result, EImageBW8(40, 2)));
    }
}

TEST(Resampling, RefusesBadArgumentsBeforeWriting)
{
    const EImageBW8 before = RandomImage(8, 8);
    EImageBW8 source(8, 7), result = before, unsized;
    const EROIBW8 outside(&source, 4, 4, 8, 8);
    for (const float scale : {0.0f, 1e-6f, 1e6f})
        EXPECT_ERROR(ScaleRotate(&source, 0, 0, 0, 0, scale, 1, 0, &result), EError_NullConstant);
    // Not a singular transform but no number at all: the message says so.
    for (const float scale : {NAN, INFINITY, -INFINITY})
        EXPECT_ERROR(ScaleRotate(&source, 0, 0, 0, 0, scale, 1, 0, &result), EError_ParametersOutOfRange);
    EXPECT_ERROR(ScaleRotate(&source, NAN, 0, 0, 0, 1, 1, 0, &result), EError_ParametersOutOfRange);
    EXPECT_ERROR(ScaleRotate(&source, 0, 0, 0, 0, 1, 1, INFINITY, &result), EError_ParametersOutOfRange);
    EXPECT_ERROR(AffineTransform(&source, 1, 0, NAN, 0, 1, 0, &result), EError_ParametersOutOfRange);
    EXPECT_ERROR(Register(&source, &result, 0, 0, 1, 1, INFINITY, 0, 5, 5, 0, true), EError_ParametersOutOfRange);
    EXPECT_ERROR(ScaleRotate(&source, 0, 0, 0, 0, 1, 1, 0, &result, 2), EError_ParametersOutOfRange);
    EXPECT_ERROR(ScaleRotate(&unsized, 0, 0, 0, 0, 0, 1, 0, &result), EError_NoImageMemory);
    EXPECT_ERROR(ScaleRotate(&outside, 0, 0, 0, 0, 1, 1, 0, &result), EError_RoiOutsideImage);
    EXPECT_ERROR(Register(&source, &result, 1, 1, 1, 1, 0, 0, 5, 5, 0, true), EError_NullConstant);
    EXPECT_ERROR(Register(&source, &result, 0, 0, 1, 1, 2, 2, 0, 0, 1, 0, 0, 1, 0), EError_SingularSystem);
    EXPECT_ERROR(Shrink(&source, &result), EError_ImageSizeMismatch);
    EXPECT_ERROR(RenderRelief3D(&source, &result, 0, 0, 1, 1, 1, 2), EError_Parameter8OutOfRange);
    EXPECT_ERROR(RenderRelief3D(&source, &result, NAN, 0, 1, 1, 1, 1), EError_ParametersOutOfRange);

    EImageBW16 table(8, 8), smallTable(8, 7), unsizedTable;
    EXPECT_ERROR(Warp(&source, &result, &table, &smallTable), EError_ImageSizeMismatch);
    EXPECT_ERROR(Warp(&source, &result, &unsizedTable, &table), EError_NoImageMemory);
    EXPECT_TRUE(SamePixels(result, before));
}

TEST(Shrink, TruncatesTheMeanOfTheCoveredPixels)
{
    const auto source = RandomImage<EC24>(60, 36);
    EImageC24 result(20, 9);
    cv::Mat expected, difference;
    Shrink(&source, &result);
    cv::resize(AsMat(source), expected, {20, 9}, 0, 0, cv::INTER_AREA);
    cv::subtract(expected, AsMat(result), difference, cv::noArray(), CV_16S);
    EXPECT_TRUE(cv::checkRange(difference, true, nullptr, 0, 2));

    const EImageBW8 five = ImageOf(cv::Mat(cv::Matx<float, 1, 5>(1, 2, 10, 20, 32)));
    EImageBW8 two(2, 1), one(1, 1), huge(4200, 4200);
    Shrink(&five, &two);
    EXPECT_TRUE(SamePixels(two, ImageOf(cv::Mat(cv::Matx12f(1, 20)))));

    AsMat(huge) = 255;
    Shrink(&huge, &one);
    EXPECT_EQ(one.GetPixel(0, 0), EBW8(255));
}

TEST(RotationScaleSteps, OneStepMovesAnAveragePointByOnePixel)
{
    // The points of a square lie 0.3826 sides from its centre on average.
    int angles = 0, scales = 0;
    float angleStep = 0, scaleStep = 0;
    GetRotationScaleSteps(100, 100, 30, angles, angleStep, 0.01f, scales, scaleStep, false);
    EXPECT_EQ(std::pair(angles, scales), std::pair(21, 1));
    EXPECT_NEAR(angleStep, 57.296 / 38.26, 1e-3);
    EXPECT_NEAR(scaleStep, 1 / 38.26, 1e-5);
    GetRotationScaleSteps(100, 100, 30, angles, angleStep, 0.01f, scales, scaleStep, true);
    EXPECT_EQ(std::pair(angleStep, scaleStep), std::pair(1.5f, 0.0f));

    // Ranges that are no widths, or whose counts no int holds, leave the results alone.
    for (const float range : {-1.0f, NAN, INFINITY, 1e30f})
    {
        EXPECT_ERROR(GetRotationScaleSteps(100, 100, range, angles, angleStep, 0.01f, scales, scaleStep, true),
                     EError_Parameter3OutOfRange);
        EXPECT_ERROR(GetRotationScaleSteps(100, 100, 30, angles, angleStep, range, scales, scaleStep, true),
                     EError_Parameter6OutOfRange);
    }
    EXPECT_EQ(std::pair(angles, scales), std::pair(21, 1));
}

template <class Pixel>
void ExpectWarpEqualsRemap()
{
    cv::Mat_<cv::Vec2s> positions(23, 37);
    cv::randu(positions, -8, 16);
    const auto xs = MakeImage<EBW16>(37, 23, [&](int x, int y) { return positions(y, x)[0]; });
    const auto ys = MakeImage<EBW16>(37, 23, [&](int x, int y) { return positions(y, x)[1]; });
    for (const cv::Size size : {cv::Size(12, 10), {1, 1}, {37, 23}})
    {
        const auto source = RandomImage<Pixel>(size.width, size.height);
        cv::Mat expected;
        cv::remap(AsMat(source), expected, positions + cv::Scalar(3, -2), {}, cv::INTER_NEAREST);
        ForEachInstructionSet([&] {
            auto result = RandomImage<Pixel>(37, 23);
            Warp(source.HasSameSize(&result) ? &result : &source, &result, &xs, &ys, 3, -2);
            EXPECT_TRUE(SamePixels(result, ImageOf<Pixel>(expected)));
        });
    }
}

TEST(Warp, EqualsTheReferenceAlsoInPlace)
{
    ExpectWarpEqualsRemap<EBW8>();
    ExpectWarpEqualsRemap<EC24>();
}

/// A source larger than what a core keeps of the caches is warped row by row while a destination row's lines fit an
/// eighth of it, and in tiles of 256 x 32 beyond: the tables here end within a tile both ways, and their positions
/// spread over the whole source, a little beyond it on each side.
template <class Pixel>
void ExpectLargeWarpEqualsRemap(int sourceWidth, int sourceHeight, int width)
{
    const auto source = RandomImage<Pixel>(sourceWidth, sourceHeight);
    cv::Mat_<cv::Vec2s> positions(75, width);
    cv::randu(positions, cv::Scalar(-5, -5), cv::Scalar(sourceWidth + 5, sourceHeight + 5));
    const auto xs = MakeImage<EBW16>(width, 75, [&](int x, int y) { return positions(y, x)[0]; });
    const auto ys = MakeImage<EBW16>(width, 75, [&](int x, int y) { return positions(y, x)[1]; });
    cv::Mat expected;
    cv::remap(AsMat(source), expected, positions, {}, cv::INTER_NEAREST);
    ForEachInstructionSet([&] {
        auto result = RandomImage<Pixel>(width, 75);
        Warp(&source, &result, &xs, &ys);
        EXPECT_TRUE(SamePixels(result, ImageOf<Pixel>(expected)));
    });
}

TEST(Warp, ASourceBeyondTheCacheGivesTheSamePixels)
{
    const auto tiledWidth = static_cast<int>(Engine::CacheBytesPerCore() / 8 / 64) + 300;
    for (const int width : {1100, tiledWidth})
    {
        ExpectLargeWarpEqualsRemap<EBW8>(6000, 6000, width);
        ExpectLargeWarpEqualsRemap<EC24>(6000, 2000, width);
    }
}

TEST(Warp, UnrollsARingClockwiseWithItsOuterEdgeOnTop)
{
    const auto source = MakeImage(640, 480, [](int x, int y) { return std::min(std::hypot(x - 320, y - 240), 255.0); });
    EImageBW16 xs, ys;
    EImageBW8 unrolled(565, 60);
    SetCircleWarp(320, 240, 60, 60, 120, 565, 0, 360, &xs, &ys);
    Warp(&source, &unrolled, &xs, &ys);
    for (int x = 0; x < 565; ++x)
    {
        EXPECT_NEAR(unrolled.GetPixel(x, 0).Value, 120, 2);
        EXPECT_NEAR(unrolled.GetPixel(x, 59).Value, 60, 2);
    }
    EXPECT_NEAR(ys.GetPixel(141, 0).Value, 360, 1);

    SetCircleWarp(10.5f, 20.5f, 1, 3, 7, 1, 90, 180, &xs, &ys);
    EXPECT_EQ(std::pair(xs.GetPixel(0, 0), ys.GetPixel(0, 0)), std::pair(EBW16(10), EBW16(27)));
}

TEST(Rendering3D, TopViewCentresTheSourceAndDotsHaveTheirShapes)
{
    const EImageBW8 source = RandomImage(20, 10), black(1, 1);
    EImageBW8 picture(30, 16);
    cv::Mat expected;
    cv::copyMakeBorder(AsMat(source), expected, 3, 3, 5, 5, cv::BORDER_CONSTANT, 128);
    RenderRelief3D(&source, &picture, 0, 0, 1, 1, 1, EDotMode_Pixel);
    EXPECT_TRUE(SamePixels(picture, ImageOf(expected)));

    for (const int dotMode : {1, 4, 5, 9})
    {
        EImageBW8 roomy(5, 5), tight(3, 3);
        RenderRelief3D(&black, &roomy, 0, 0, 1, 1, 1, dotMode);
        RenderRelief3D(&black, &tight, 0, 0, 1, 1, 1, dotMode);
        EXPECT_EQ(cv::countNonZero(AsMat(roomy)({2, 2, 3, 3})), 9 - dotMode);
        EXPECT_EQ(cv::countNonZero(AsMat(tight)), dotMode <= 4 ? 9 - dotMode : 9);
    }
}

TEST(Rendering3D, TheTopOfABlockHidesTheGroundFromEverySide)
{
    const auto source = MakeImage(200, 200, [](int x, int y) { return x / 40 == 2 && y / 40 == 2 ? 60 : 0; });
    for (const auto& [a, b] : {std::pair(0.f, 30.f), {0.f, -30.f}, {30.f, 0.f}, {-30.f, 0.f}})
    {
        EImageBW8 picture(400, 400);
        RenderRelief3D(&source, &picture, a, b, 1, 1, 1, EDotMode_Pixel);
        EXPECT_NEAR(cv::countNonZero(AsMat(picture) == 60), 40 * 35, 40) << a << ", " << b;
    }
}

TEST(Rendering3D, TheColorCubeShowsTheNearestColorAndItsEdges)
{
    const EC24 colors[] = {{40, 90, 10}, {40, 90, 200}, {40, 90, 100}};
    const auto source = MakeImage<EC24>(3, 1, [&](int x, int) { return colors[x]; });
    EImageC24 picture(275, 275);
    RenderColorCube3D(&source, &picture, 0, 0, 1, 1, 1);
    EXPECT_EQ(picture.GetPixel(50, 100), colors[1]);
    EXPECT_EQ(picture.GetPixel(51, 100), EC24(128, 128, 128));
    EXPECT_EQ(picture.GetPixel(50, 10), EC24(40, 0, 255));
    EXPECT_EQ(picture.GetPixel(265, 100), EC24(255, 90, 255));

    RenderColorCube3D(&source, &picture, 0, 180, 1, 1, 1);
    EXPECT_TRUE(picture.GetPixel(224, 100) == colors[0] || picture.GetPixel(225, 100) == colors[0]);
}

} // namespace
} // namespace Veltrane::Testing
