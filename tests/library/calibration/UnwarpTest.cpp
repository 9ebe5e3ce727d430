#include "library/calibration/Camera.h"
#include "library/calibration/Dots.h"
#include "shapes/EWorldShape.h"
#include "support/Points.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

/// It takes each pixel of the destination to the same pixel of the source, plus the shift.
EWorld ShiftingWorld(const EBaseROI& source, float ratio, const EPoint& shift = {})
{
    EWorld world;
    world.SetCalibrationModes(ECalibrationMode_Scaled);
    world.SetSensorSize(source.GetWidth(), source.GetHeight());
    world.SetResolution(4, 4 * ratio);
    world.SetCenter(world.GetOpticalCenter() + shift);
    return world;
}

TEST(Unwarp, StraightensTheRowsOfADistortedGrid)
{
    const Camera camera{.scale = 6, .angle = 9, .tiltX = 12, .tiltY = -8, .perspective = 0.003, .distortion = -8e-7};
    EImageBW8 sheet = MakeSheet(), flat(640, 480);
    for (int y = -25; y <= 25; y += 5)
        for (int x = -35; x <= 35; x += 5)
            PaintDot(sheet, camera.Project(x, y), 6);
    EWorldShape world;
    world.SetSensorSize(640, 480);
    world.AutoCalibrateDotGrid(&sheet, 5, 5);
    world.Unwarp(&sheet, &flat);

    const float pitch = 5 * world.GetScale();
    for (int row = -5; row <= 5; ++row)
        for (int column = -7; column <= 7; ++column)
        {
            const EPoint expected = EPoint(319.5f, 239.5f) + EPoint(column, row) * pitch;
            EPoint moment;
            float mass = 0;
            for (int y = expected.Y - 10; y <= expected.Y + 10; ++y)
                for (int x = expected.X - 10; x <= expected.X + 10; ++x)
                {
                    const float darkness = 220 - flat.GetPixel(x, y).Value;
                    moment = moment + EPoint(x, y) * darkness;
                    mass += darkness;
                }
            EXPECT_THAT(moment / mass, IsAt(expected.X, expected.Y, 0.25));
        }
}

TEST(Unwarp, ReadsAtTheMappedPosition)
{
    const EImageBW8 source = RandomImage(101, 9);
    const auto at = [&](int x, int y) { return source.GetPixel(x, y).Value; };
    EImageBW8 result(101, 9);
    ForEachInstructionSet([&] {
        for (const float ratio : {1, -1})
        {
            ShiftingWorld(source, ratio).Unwarp(&source, &result, false);
            EXPECT_TRUE(SamePixels(result, source));
        }

        const EWorld world = ShiftingWorld(source, -1, {-0.75f, 0.5f});
        world.Unwarp(&source, &result, false);
        EXPECT_TRUE(
            SamePixels(result, MakeImage(101, 9, [&](int x, int y) { return x > 0 && y < 8 ? at(x - 1, y + 1) : 0; })));
        world.Unwarp(&source, &result);
        EXPECT_TRUE(SamePixels(result, MakeImage(101, 9, [&](int x, int y) {
                                   return x > 0 && y < 8
                                              ? (3 * at(x - 1, y) + at(x, y) + 3 * at(x - 1, y + 1) + at(x, y + 1)) / 8
                                              : 0;
                               })));
    });
}

template <class Pixel>
void ExpectAllWaysToAgree(int width, int height, float angle, bool interpolate)
{
    // The ROI ends with the image, so that a read beyond it leaves the memory.
    EImage<Pixel> image = RandomImage<Pixel>(width + 16, height + 3), expected(width, height);
    EROI<Pixel> source;
    source.Attach(&image, 16, 3, width, height);
    EWorld world = ShiftingWorld(source, -1, {0.3f, 0.2f});
    world.SetAngle(angle);

    // Plane by plane, in grey.
    const int planes = image.GetPlanesPerPixel();
    for (int plane = 0; plane < planes; ++plane)
    {
        EImageBW8 grey = MakeImage(width, height, [&](int x, int y) { return source.PixelAt(x, y)[plane]; });
        world.Unwarp(&grey, &grey, interpolate);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                expected.PixelAt(x, y)[plane] = *grey.PixelAt(x, y);
    }

    EUnwarpingLut table;
    world.SetupUnwarp(&table, &source, interpolate);
    ForEachInstructionSet([&] {
        EImage<Pixel> direct(width, height), byTable;
        world.Unwarp(&source, &direct, interpolate);
        world.Unwarp(&table, &source, &byTable, interpolate);
        EXPECT_TRUE(SamePixels(direct, expected));
        EXPECT_TRUE(SamePixels(byTable, expected));
    });
    world.Unwarp(&table, &source, &source, interpolate);
    EXPECT_TRUE(SamePixels(source, expected));
}

TEST(Unwarp, TableAndDirectAgreeInGreyAndColourAndInPlace)
{
    for (const auto& [width, height, angle] : {std::tuple(83, 41, 25), {64, 5, 0}, {64, 1, 0}, {1, 4, 0}})
        for (const bool interpolate : {false, true})
        {
            ExpectAllWaysToAgree<EBW8>(width, height, angle, interpolate);
            ExpectAllWaysToAgree<EC24>(width, height, angle, interpolate);
        }
}

TEST(Unwarp, RefusesWhatTheTableWasNotMadeFor)
{
    EImageBW8 source(96, 8), wide = RandomImage(288, 8), result(5, 5), empty;
    EImageC24 color(96, 8);
    EROIBW8 part, unattached;
    part.Attach(&wide, 0, 0, 96, 8);
    const EWorld world = ShiftingWorld(source, 1);
    EUnwarpingLut table;
    EXPECT_ERROR(world.Unwarp(&table, &source, &result), EError_ImageSizeMismatch);

    world.SetupUnwarp(&table, &part);
    EXPECT_ERROR(world.Unwarp(&table, &wide, &result), EError_ImageSizeMismatch);
    EXPECT_ERROR(world.Unwarp(&table, &source, &result), EError_ImageSizeMismatch);
    EXPECT_ERROR(world.Unwarp(&table, &color, &color), EError_WrongPixelType);
    EXPECT_ERROR(world.Unwarp(&table, &part, &result, false), EError_Parameter4OutOfRange);
    EXPECT_ERROR(world.Unwarp(&table, &part, &wide), EError_ImageSizeMismatch);
    EXPECT_ERROR(world.Unwarp(&source, &result), EError_ImageSizeMismatch);
    EXPECT_ERROR(world.Unwarp(&empty, &result), EError_NoImageMemory);
    EXPECT_ERROR(world.SetupUnwarp(&table, &unattached), EError_NoImageAncestor);
    EXPECT_EQ(result.GetWidth(), 5);
    EXPECT_TRUE(SamePixels(wide, RandomImage(288, 8)));
}

} // namespace
} // namespace Veltrane::Testing
