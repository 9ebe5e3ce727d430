#include "core/ESerializer.h"
#include "core/Zarn.h"
#include "geometry/ERectangle.h"
#include "geometry/EWedge.h"
#include "support/Images.h"
#include "support/Points.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

std::string RecordOf(EPoint& value)
{
    EMemorySerializer writer;
    value.Serialize(writer);
    return writer.GetBytes();
}

TEST(GeometryValues, AnglesFoldAndAmplitudesSnap)
{
    EXPECT_NEAR(EFrame({}, 540).GetAngle(), 180, 1e-3);
    EXPECT_NEAR(EFrame({}, -450).GetAngle(), -90, 1e-3);
    EXPECT_NEAR(EFrame({}, 360).GetAngle(), 0, 2e-5);
    EXPECT_LE(std::abs(EFrame({}, 1e30f).GetAngle()), 360);
    EXPECT_TRUE(std::isnan(EFrame({}, INFINITY).GetAngle()));

    EXPECT_TRUE(ECircle({}, 10, 0, 359.995).IsFullCircle());
    EXPECT_FALSE(ECircle({}, 10, 0, 359.99).IsFullCircle());
    EXPECT_EQ(EWedge({}, 10, 2, 0, -360).GetAmplitudeRadians(), -kFullTurn);
    EXPECT_EQ(ECircle({}, 10, 0, false).GetAmplitudeRadians(), -kFullTurn);

    const ECircle arc({}, 10, 90, 180);
    const AngleUnitPelk unit(EAngleUnit_Revolutions);
    EXPECT_FLOAT_EQ(arc.GetEndAngle(), 0.75f);
}

TEST(GeometryValues, LineFromPoints)
{
    const struct
    {
        EPoint end;
        float angle, length;
    } cases[] = {{{0, 0}, 90, 0},   {{0, -5}, 270, 5},      {{0, 5}, 90, 5},
                 {{-4, 0}, 180, 4}, {{3, -4}, -53.130f, 5}, {{4, 0}, 0, 4}};
    for (const auto& expected : cases)
    {
        const ELine line({}, expected.end);
        EXPECT_NEAR(line.GetAngle(), expected.angle, 1e-3);
        EXPECT_EQ(line.GetLength(), expected.length);
        EXPECT_THAT(line.GetEnd(), IsAt(expected.end.X, expected.end.Y));
    }
}

TEST(GeometryValues, ArcRunsThroughItsThreePoints)
{
    const EPoint east(4003, 4000), south(4000, 4003), north(4000, 3997);
    ECircle arc;
    arc.SetFromThreePoints(east, south, north, false);
    EXPECT_THAT(arc, IsAt(4000, 4000));
    EXPECT_NEAR(arc.GetRadius(), 3, 1e-3);
    EXPECT_NEAR(arc.GetAmplitude(), 270, 1e-2);

    EWedge wedge;
    wedge.SetFromThreePoints(north, south, east, -1, false);
    EXPECT_NEAR(wedge.GetAngle(), -90, 1e-2);
    EXPECT_NEAR(wedge.GetAmplitude(), -270, 1e-2);
    EXPECT_THAT(wedge.GetInnerEnd(), IsAt(4002, 4000));
    wedge.SetFromThreePoints(north, south, east, -1, true);
    EXPECT_EQ(wedge.GetAmplitudeRadians(), -kFullTurn);
}

TEST(GeometryValues, Distances)
{
    const ELine line({10, 0}, {20, 0});
    EXPECT_FLOAT_EQ(EPoint(0, 5).Distance(line, false), 5);
    EXPECT_FLOAT_EQ(EPoint(0, 5).Distance(line, true), std::sqrt(125.0f));
    EXPECT_FLOAT_EQ(EPoint(23, 4).Distance(line, true), 5);
    EXPECT_NEAR(EPoint(3, 4).Distance(ELine(), false), 5, 1e-6);

    const struct
    {
        float angle, amplitude, direction, distance;
    } arcs[] = {{0, 90, 45, 0},   {0, 90, 135, 7.654f},  {0, 90, -45, 7.654f}, {0, -90, -45, 0},
                {350, 30, 10, 0}, {0, 270, 315, 7.654f}, {0, 270, 200, 0},     {30, 360, 10, 0}};
    for (const auto& arc : arcs)
    {
        const EPoint point = EPoint(1, 2).Towards(Zarn::ToRadians(arc.direction), 10);
        EXPECT_NEAR(point.Distance(ECircle({1, 2}, 20, arc.angle, arc.amplitude), true), arc.distance, 1e-3)
            << arc.amplitude << ' ' << arc.direction;
    }
    EXPECT_EQ(ECircle({}, 10).Distance(ECircle({20, 0}, 6)), 12);
    EXPECT_EQ(ECircle({}, 10).Distance(ECircle({6, 0}, 6)), 0);
}

TEST(GeometryValues, SidesAndCorners)
{
    ELine sides[4];
    ERectangle({10, 20}, 8, 4, 90).GetEdges(sides[0], sides[1], sides[2], sides[3]);
    EXPECT_THAT(sides, testing::ElementsAre(IsAt(10, 16), IsAt(10, 24), IsAt(12, 20), IsAt(8, 20)));
    EXPECT_THAT(sides[0].GetOrg(), IsAt(12, 16));

    const EWedge wedge({}, 20, 4, 0, 180);
    EPoint points[4];
    wedge.GetMiddleEdges(points[0], points[1], points[2], points[3]);
    EXPECT_THAT(points, testing::ElementsAre(IsAt(12, 0), IsAt(-12, 0), IsAt(0, 10), IsAt(0, 14)));
    EXPECT_EQ(wedge.GetBreadth(), -4);
    EXPECT_EQ(EWedge({}, 20, -3).GetCoRadius(), 7);
}

TEST(GeometryValues, FramesComposeAndInvert)
{
    EFrame mother({10, 20}, 90, 2), daughter({1, 0}, 90, 3);
    daughter.RecomputeTransform(&mother.RecomputeTransform(nullptr));
    EXPECT_THAT(daughter.Apply({1, 0}), IsAt(4, 22));
    EXPECT_THAT(daughter.ApplyInverse({4, 22}), IsAt(1, 0));
    EXPECT_NEAR(daughter.ApplyToCircle(ECircle({}, 2)).GetRadius(), 6, 1e-5);
    EXPECT_ERROR(EFrame({}, 0, 0).RecomputeTransform(nullptr), EError_DivisionByZero);
}

TEST(GeometryValues, Records)
{
    EWedge wedge({1, 2}, 6, 1, 0, false);
    const std::string bytes(
        "\x10\x10\x10\0\0\x80\x3F\0\0\0\x40\0\0\0\0\0\0\x80\x3F\xDB\x0F\xC9\xC0\0\0\x40\x40\0\0\x80\x40", 31);
    EXPECT_EQ(RecordOf(*wedge.Clone()), bytes);

    EMemorySerializer newer("\x11" + bytes.substr(1));
    EXPECT_ERROR(wedge.Serialize(newer), EError_UnsupportedFileVersion);

    EFrame frame({5, 6});
    EMemorySerializer old("\x01" + RecordOf(frame).substr(1) + "ratio");
    frame.RecomputeTransform(nullptr).Serialize(old);
    EXPECT_EQ(old.GetBytesLeft(), 1u);
    EXPECT_FALSE(frame.IsTransformCurrent());
}

} // namespace
} // namespace Veltrane::Testing
