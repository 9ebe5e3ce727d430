#include "library/calibration/Camera.h"
#include "shapes/EWorldShape.h"
#include "support/Images.h"
#include "support/Points.h"
#include "support/RecordingAdapter.h"
#include "support/TemporaryFolder.h"

#include <random>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;

constexpr int kScaled = ECalibrationMode_Scaled, kSkewed = kScaled | ECalibrationMode_Skewed;
constexpr int kTilted = kSkewed | ECalibrationMode_Tilted;
constexpr int kEverything = kTilted | ECalibrationMode_Anisotropic | ECalibrationMode_Radial;

/// 9 x 7 points, 5 apart, around the optical axis.
std::vector<EPoint> GridPoints(const Camera& camera)
{
    std::vector<EPoint> points;
    for (int y = -15; y <= 15; y += 5)
        for (int x = -20; x <= 20; x += 5)
            points.emplace_back(x - camera.offsetX, y - camera.offsetY);
    return points;
}

EWorld WorldWithLandmarks(const Camera& camera, float noise = 0, unsigned seed = 0)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> normal;
    EWorld world;
    world.SetSensorSize(640, 480);
    for (const EPoint& point : GridPoints(camera))
        world.AddLandmark(camera.Project(point.X, point.Y) + EPoint{normal(random), normal(random)} * noise, point);
    return world;
}

/// In pixels, and in both directions.
double LargestError(const EWorld& world, const Camera& camera)
{
    double largest = 0;
    for (const EPoint& point : GridPoints(camera))
    {
        const EPoint sensor = camera.Project(point.X, point.Y);
        for (const double error : {double{world.WorldToSensor(point).Distance(sensor)},
                                   world.SensorToWorld(sensor).Distance(point) * camera.scale})
            largest = std::isnan(error) ? INFINITY : std::max(largest, error);
    }
    return largest;
}

TEST(Calibration, RecoversEveryParameterOfTheCamera)
{
    for (const double ratio : {-1.0, 1.0, -1.1, 0.9})
    {
        SCOPED_TRACE(ratio);
        const Camera camera{
            .ratio = ratio, .angle = 10, .tiltX = 15, .tiltY = -10, .perspective = 0.004, .distortion = -3e-7};
        EWorld world = WorldWithLandmarks(camera);
        world.AddDotLandmark({7, 400}); // It has no world point, and must not spoil the fit.
        world.Calibrate(kEverything);

        EXPECT_EQ(world.GetCalibrationModes(), kEverything | (ratio > 0 ? ECalibrationMode_Inverse : 0));
        EXPECT_NEAR(world.GetAngle(), 10, 0.05);
        EXPECT_NEAR(world.GetTiltXAngle(), 15, 0.05);
        EXPECT_NEAR(world.GetTiltYAngle(), -10, 0.05);
        EXPECT_NEAR(world.GetScale(), 10, 0.01);
        EXPECT_NEAR(world.GetRatio(), ratio, 0.001);
        EXPECT_NEAR(world.GetPerspectiveStrength(), 0.004, 1e-5);
        EXPECT_NEAR(world.GetDistortionStrength(), -3e-7, 1e-9);
        EXPECT_LT(LargestError(world, camera), 0.01);
    }
}

TEST(Calibration, EachModelFitsTheCameraThatItDescribes)
{
    const struct
    {
        Camera camera;
        int asked, stored;
    } cases[] = {
        {{.offsetX = 3}, ECalibrationMode_Inverse, kScaled},
        {{.ratio = 1.25},
         ECalibrationMode_Anisotropic,
         kScaled | ECalibrationMode_Anisotropic | ECalibrationMode_Inverse},
        {{.angle = -150, .offsetY = 4}, kSkewed, kSkewed},
        {{}, kTilted, kSkewed},
        {{.tiltY = 20, .perspective = 0.004}, kTilted, kTilted},
        {{.distortion = 1e-6, .offsetX = 5}, ECalibrationMode_Radial, kScaled | ECalibrationMode_Radial},
    };
    for (const auto& [camera, asked, stored] : cases)
    {
        SCOPED_TRACE(asked);
        EWorld world = WorldWithLandmarks(camera);
        world.Calibrate(asked);
        EXPECT_EQ(world.GetCalibrationModes(), stored);
        EXPECT_LT(LargestError(world, camera), 0.01);
    }
}

TEST(Calibration, APolynomialModelFitsBothDirectionsAndSurvivesAFile)
{
    const TemporaryFolder folder;
    for (const int mode : {ECalibrationMode_Bilinear, ECalibrationMode_Quadratic})
    {
        const float bend = mode == ECalibrationMode_Quadratic ? 0.004f : 0;
        const auto project = [&](const EPoint& p) {
            return EPoint(300 + 10 * p.X + p.Y + 0.005f * p.X * p.Y + bend * p.Y * p.Y,
                          200 - p.X + 9 * p.Y - 0.003f * p.X * p.Y - bend * p.X * p.X);
        };
        EWorldShape saved, loaded;
        for (const EPoint& point : GridPoints({}))
            saved.AddLandmark(project(point), point);
        saved.Calibrate(mode);
        if (mode == ECalibrationMode_Quadratic)
        {
            EXPECT_EQ(saved.AutoCalibrateLandmarks(false) & mode, 0);
            EXPECT_EQ(saved.AutoCalibrateLandmarks(true) & mode, mode);
        }
        saved.Save(folder.File("world.CAL"));
        loaded.Load(folder.File("world.CAL"));

        const EPoint point(12, -13), sensor = project(point);
        EXPECT_EQ(loaded.GetCalibrationModes(), mode | ECalibrationMode_Inverse);
        EXPECT_THAT(loaded.WorldToSensor(point), IsAt(sensor.X, sensor.Y));
        EXPECT_THAT(loaded.SensorToWorld(sensor), IsAt(12, -13, 0.03));
    }
}

TEST(Calibration, TheAutomaticChoiceCopesWithDegenerateCameras)
{
    const struct
    {
        Camera camera;
        float noise;
        double tolerance;
    } cases[] = {
        {{.tiltX = 15, .perspective = 0.004}, 0.05f, 0.3},
        {{.ratio = 1, .angle = 10, .tiltX = 15, .perspective = 0.004}, 0.05f, 0.3},
        {{.tiltX = 15, .perspective = 0.004, .distortion = -1e-6, .offsetX = -21.6, .offsetY = 16.2}, 0, 0.05},
        {{}, 0, 0.01},
        {{.scale = 7.3, .angle = 33}, 0, 0.01},
        {{.ratio = -1.2}, 0.05f, 0.3},
    };
    for (const auto& [camera, noise, tolerance] : cases)
        for (unsigned seed = 0; seed < (noise > 0 ? 20 : 1); ++seed)
        {
            EWorld world = WorldWithLandmarks(camera, noise, seed);
            const int modes = world.AutoCalibrateLandmarks();
            EXPECT_EQ(modes, world.GetCalibrationModes());
            EXPECT_LT(LargestError(world, camera), tolerance) << "modes " << modes << ", seed " << seed;
        }
}

TEST(Calibration, TheResidualsAreSquaredDistancesInTheWorld)
{
    EWorld world = WorldWithLandmarks({});
    world.Calibrate(kScaled);
    world.GetLandmark(5).SensorPoint.X += 20;
    world.ComputeResidualStatistics();
    EXPECT_NEAR(world.GetLargestSquaredResidual(), 4, 1e-3);
    EXPECT_NEAR(world.GetMeanSquaredResidual(), 4.0 / 63, 1e-4);
    EXPECT_EQ(EWorld(world).GetLargestSquaredResidual(), 0);

    // Where the two points are equal there is nothing to score, and the simplest model wins.
    world.EmptyLandmarks();
    for (const EPoint& point : GridPoints({}))
        world.AddLandmark(point, point);
    EXPECT_EQ(world.AutoCalibrateLandmarks(true), kScaled | ECalibrationMode_Inverse);
}

TEST(Calibration, ARefusalChangesNothing)
{
    const Camera camera{.angle = 10};
    EWorld world = WorldWithLandmarks(camera);
    world.Calibrate(kSkewed);
    EXPECT_ERROR(world.Calibrate(ECalibrationMode_Raw | kScaled), EError_RawCalibrationMode);
    EXPECT_ERROR(world.Calibrate(kScaled | ECalibrationMode_Bilinear), EError_IncompatibleCalibrationModes);

    const auto expectRefusal = [&](const std::vector<std::pair<EPoint, EPoint>>& landmarks, EError error) {
        world.EmptyLandmarks();
        world.AddDotLandmark({1, 2});
        for (const auto& [sensor, point] : landmarks)
        {
            // A NaN is refused as it is added; one written into a landmark in place is refused by the calibration.
            world.AddLandmark(sensor.IsFinite() ? sensor : EPoint(), point);
            world.GetLandmark(world.GetNumLandmarks() - 1).SensorPoint = sensor;
        }
        EXPECT_ERROR(world.Calibrate(kTilted), error);
        EXPECT_ERROR(world.Calibrate(ECalibrationMode_Quadratic), error);
    };
    expectRefusal({{{0, 0}, {0, 0}}, {{9, 0}, {1, 0}}}, EError_NotEnoughLandmarks);
    expectRefusal({{{0, 0}, {0, 0}}, {{9, 0}, {1, 0}}, {{0, 9}, {0, 1}}}, EError_NotEnoughLandmarks);
    expectRefusal({{{0, 0}, {0, 0}}, {{9, 0}, {1, 0}}, {{0, 9}, {0, 1}}, {{NAN, 9}, {1, 1}}}, EError_BadLandmarkLayout);
    expectRefusal({{{0, 0}, {0, 0}}, {{9, 9}, {1, 0}}, {{5, 5}, {0, 1}}, {{7, 7}, {1, 1}}}, EError_BadLandmarkLayout);
    expectRefusal(
        {{{10, 11}, {0.1f, 1.3f}}, {{20, 40}, {0.2f, 1.6f}}, {{30, 72}, {0.3f, 1.9f}}, {{41, 99}, {0.4f, 2.2f}}},
        EError_BadLandmarkLayout);
    EXPECT_ERROR(world.AutoCalibrateLandmarks(true), EError_BadLandmarkLayout);

    EXPECT_EQ(world.GetCalibrationModes(), kSkewed);
    EXPECT_LT(LargestError(world, camera), 0.01);
}

TEST(Landmarks, AreDrawnGrabbedAndMovedOnTheDisplay)
{
    EWorldShape world;
    world.SetZoom(2);
    world.SetPan(5, 0);
    world.AddLandmark({10, 20}, {});
    RecordingAdapter adapter;
    world.DrawLandmarks(&adapter);
    EXPECT_THAT(adapter.calls,
                ElementsAre("Line 23 41 39 41 #000000", "Line 31 33 31 49 #000000", "FillRectangle 27 37 8 8 #ffffff"));

    world.AddLandmark({12, 20}, {});
    const auto grab = [&](int x, int y) {
        EShape::StartHitTest(x, y);
        world.HitTestLandmarks();
        return world.GetSelectedLandmark();
    };
    EXPECT_EQ(grab(27, 45), 0);
    EXPECT_EQ(grab(26, 41), -1);
    world.MoveSelectedLandmark(0, 0);
    EXPECT_EQ(grab(33, 41), 0);
    world.MoveSelectedLandmark(31, 41);
    EXPECT_THAT(world.GetWorld().GetLandmark(0).SensorPoint, IsAt(10.25, 20.25));

    EXPECT_EQ(grab(38, 41), 1);
    world.RemoveLandmark(0);
    EXPECT_EQ(world.GetSelectedLandmark(), 0);
    world.GetWorld().RemoveLandmark(0);
    EXPECT_ERROR(world.MoveSelectedLandmark(0, 0), EError_Parameter1OutOfRange);
    EXPECT_ERROR(world.RemoveLandmark(0), EError_Parameter1OutOfRange);
    world.EmptyLandmarks();
    EXPECT_EQ(world.GetSelectedLandmark(), -1);
}

} // namespace
} // namespace Veltrane::Testing
