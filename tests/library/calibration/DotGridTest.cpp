#include "library/calibration/Camera.h"
#include "library/calibration/Dots.h"
#include "shapes/EWorldShape.h"
#include "support/Points.h"
#include "support/RecordingAdapter.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;

/// Row by row.
void AddRegularGrid(EWorld& world, int columns, int rows, const EPoint& step)
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            world.AddDotLandmark(EPoint(100, 100) + step * column + EPoint(-step.Y, step.X) * row);
}

TEST(DotGrid, CalibratesFromTheDotsAmongOtherMarks)
{
    const Camera camera{.scale = 6, .angle = 9};
    EImageBW8 sheet = MakeSheet();
    for (int y = -25; y <= 25; y += 5)
        for (int x = -35; x <= 35; x += 5)
            PaintDot(sheet, camera.Project(x, y), 6);
    PaintDot(sheet, {45, 60}, 25);
    PaintDot(sheet, {636, 200}, 6);
    for (int speck = 0; speck < 12; ++speck)
        PaintDot(sheet, camera.Project(5 * speck - 27.5, 2.5), speck % 2 ? 0.9f : 2.2f);

    EWorldShape shape;
    const EWorld& world = shape.GetWorld();
    shape.SetSensorSize(640, 480);
    const int modes = shape.AutoCalibrateDotGrid(&sheet, 5, 5);
    EXPECT_EQ(world.GetNumLandmarks(), 165);
    EXPECT_EQ(world.GetNumIndexedLandmarks(), 165);
    EXPECT_EQ(modes & ECalibrationMode_Inverse, 0);
    EXPECT_TRUE(shape.GetWorld().ComputeDotGridStatistics());
    for (const EPoint& point : {EPoint(), EPoint(35, 25), EPoint(-35, 25), EPoint(-35, -25), EPoint(35, -25)})
        EXPECT_THAT(shape.SensorToWorld(camera.Project(point.X, point.Y)), IsAt(point.X, point.Y, 0.15 / camera.scale));

    EWorld again = world;
    EXPECT_EQ(again.AutoCalibrateDotGrid(&sheet, 5, 5), modes);
    EXPECT_EQ(again.WorldToSensor({30, 20}), world.WorldToSensor({30, 20}));

    EROIBW8 part;
    part.Attach(&sheet, 220, 140, 200, 200);
    again.AutoCalibrateDotGrid(&part, 2, 2);
    const EPoint dot = camera.Project(5, 10) - EPoint(220, 140);
    EXPECT_THAT(again.WorldToSensor({2, 4}), IsAt(dot.X, dot.Y, 0.3));
}

TEST(DotGrid, AnImageWithoutAGridLeavesTheModelAlone)
{
    EWorld world;
    EImageBW8 sheet = MakeSheet();
    EXPECT_ERROR(world.AutoCalibrateDotGrid(&sheet, 5, 5), EError_NoObjectSelected);
    for (int count = 1; count <= 5; ++count)
    {
        PaintDot(sheet, EPoint(50 * count, 100), 6);
        EXPECT_ERROR(world.AutoCalibrateDotGrid(&sheet, 5, 5), EError_BadLandmarkLayout);
        EXPECT_EQ(world.GetNumLandmarks(), count);
    }
    EXPECT_EQ(world.GetCalibrationModes(), ECalibrationMode_Raw);
    EXPECT_FALSE(world.ComputeDotGridStatistics());
}

TEST(DotGrid, TheWalkIndexesExactlyRegularGrids)
{
    for (const EPoint& step : {EPoint(20, 0), EPoint(12, 5), EPoint(17.3f, -9.1f)})
        for (const bool flip : {true, false})
        {
            EWorld world;
            AddRegularGrid(world, 7, 6, step);
            world.AddDotLandmark(world.GetLandmark(41).SensorPoint + step * 5);
            EXPECT_EQ(world.IndexDotGrid(2, 3, 8, {10, 20}, flip), 42);
            for (int index = 0; index < 42; ++index)
            {
                const int column = index % 7, row = index / 7;
                EXPECT_THAT(world.GetLandmark(index).WorldPoint,
                            IsAt(10 + 2 * (column - 1), 20 + (flip ? -3 : 3) * (row - 1)));
            }
            EXPECT_FALSE(world.GetLandmark(42).IsWorldPointKnown);

            world.AutoCalibrateDotGridModes(true);
            EXPECT_TRUE(world.ComputeDotGridStatistics());
            world.GetLandmark(3).WorldPoint.X += 0.3f;
            EXPECT_FALSE(world.ComputeDotGridStatistics());
            EXPECT_NEAR(world.GetLargestSquaredResidual(), 0.09 / 6, 1e-4);
        }

    EWorld diagonal;
    AddRegularGrid(diagonal, 3, 3, {10, 10});
    EXPECT_EQ(diagonal.IndexDotGrid(1, 1), 0);
    EXPECT_EQ(diagonal.GetGridOriginLandmark(), 4);
    EXPECT_ERROR(diagonal.IndexDotGrid(1, 1, 9), EError_Parameter3OutOfRange);
}

TEST(DotGrid, TheLinksAreDrawnWithoutHarmAndOutliveARemoval)
{
    EWorldShape shape;
    shape.AddLandmark({300, 20}, {});
    AddRegularGrid(shape.GetWorld(), 2, 2, {20, 0});
    shape.GetWorld().IndexDotGrid(1, 1, 1);
    shape.AddLandmark({20, 300}, {7, 7});
    const auto links = [&] {
        RecordingAdapter adapter;
        shape.DrawLandmarkLinks(&adapter);
        return adapter.calls;
    };

    const auto square =
        ElementsAre("Line 100 100 120 100", "Line 120 100 120 120", "Line 120 120 100 120", "Line 100 120 100 100");
    EXPECT_THAT(links(), square);
    EXPECT_TRUE(shape.GetWorld().GetLandmark(5).IsWorldPointKnown);
    shape.RemoveLandmark(0);
    EXPECT_THAT(links(), square);
    shape.RemoveLandmark(3);
    EXPECT_THAT(links(), ElementsAre("Line 100 100 120 100"));
    shape.RemoveLandmark(0);
    EXPECT_THAT(links(), ElementsAre());
}

} // namespace
} // namespace Veltrane::Testing
