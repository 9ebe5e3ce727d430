#include "calibration/EWorld.h"
#include "calibration/internal/EquationSystems.h"
#include "calibration/internal/LevenbergMarquardt.h"
#include "library/calibration/Camera.h"
#include "support/Images.h"
#include "support/Points.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

EWorld WorldOf(const Camera& camera)
{
    EWorld world;
    world.SetCalibrationModes(ECalibrationMode_Scaled);
    world.SetSensorSize(640, 480);
    world.SetResolution(camera.scale, camera.scale * camera.ratio);
    world.SetAngle(camera.angle);
    world.SetPerspective(camera.tiltX, camera.tiltY, camera.perspective);
    world.SetDistortion(camera.distortion);
    world.SetCenter(camera.Project(0, 0));
    return world;
}

void ExpectConsistentMappings(const EWorld& world, const EPoint& point)
{
    // A row of points around it, longer than the widest vector, each mapped as a point alone, on every instruction set.
    std::vector<float> xs, ys;
    for (int k = 0; k < 37; ++k)
    {
        xs.push_back(point.X + 0.37f * float(k) - 5);
        ys.push_back(point.Y - 0.21f * float(k) + 3);
    }
    ForEachInstructionSet([&] {
        std::vector<float> mappedXs = xs, mappedYs = ys;
        world.WorldToSensor(mappedXs, mappedYs);
        for (size_t k = 0; k < xs.size(); ++k)
            EXPECT_EQ(EPoint(mappedXs[k], mappedYs[k]), world.WorldToSensor(EPoint(xs[k], ys[k]))) << k;
    });

    constexpr float kStep = 0.125f;
    EPoint byX, byY;
    EXPECT_EQ(world.WorldToSensorWithDerivatives(point, byX.X, byY.X, byX.Y, byY.Y), world.WorldToSensor(point));
    for (const auto& [derivative, step] : {std::pair(byX, EPoint(kStep, 0)), std::pair(byY, EPoint(0, kStep))})
    {
        const EPoint slope = (world.WorldToSensor(point + step) - world.WorldToSensor(point - step)) / (2 * kStep);
        EXPECT_THAT(derivative, IsAt(slope.X, slope.Y, 2e-3));
    }
}

TEST(World, EachPhysicalModelMapsAsTheCameraDoes)
{
    const Camera cameras[] = {{10, -1.2, 0, 0, 0, 0, 0, 3, -2},         {10, 1, 25, 0, 0, 0, 0, 3, -2},
                              {10, -0.9, 10, 15, -10, 0.004, 0, 3, -2}, {10, -1.2, 0, 0, 0, 0, 5e-7, 3, -2},
                              {10, -1, 10, 0, 0, 0, -1e-6, -22, 16},    {10, 1.1, 10, 15, -10, 0.004, -3e-7, 3, -2}};
    for (const Camera& camera : cameras)
    {
        const EWorld world = WorldOf(camera);
        SCOPED_TRACE(world.GetCalibrationModes());
        EXPECT_EQ(world.IsMirrored(), camera.ratio < 0);
        for (const EPoint& point : {EPoint(0, 0), EPoint(20, -15), EPoint(8, -3)})
        {
            const EPoint sensor = camera.Project(point.X, point.Y);
            EXPECT_THAT(world.WorldToSensor(point), IsAt(sensor.X, sensor.Y));
            EXPECT_THAT(world.SensorToWorld(sensor), IsAt(point.X, point.Y));
            ExpectConsistentMappings(world, point);
        }
    }
}

TEST(World, TheModesDecideWhichParametersCount)
{
    EWorld world;
    world.SetCenterXY(100, 50);
    world.SetResolution(4, 8);
    world.SetAngle(90);
    EXPECT_EQ(world.GetCalibrationModes(), 0x1B);
    EXPECT_THAT(world.WorldToSensor({1, 2}), IsAt(1, 2)) << "still Raw";

    const std::pair<int, EPoint> cases[] = {{ECalibrationMode_Inverse, {101, 52}},
                                            {ECalibrationMode_Inverse | ECalibrationMode_Anisotropic, {101, 48}},
                                            {ECalibrationMode_Scaled, {104, 66}},
                                            {ECalibrationMode_Radial, {101, 54}},
                                            {ECalibrationMode_Skewed, {92, 58}}};
    for (const auto& [modes, sensor] : cases)
    {
        world.SetCalibrationModes(modes);
        EXPECT_THAT(world.WorldToSensor({1, 2}), IsAt(sensor.X, sensor.Y)) << modes;
        EXPECT_THAT(world.SensorToWorld(sensor), IsAt(1, 2)) << modes;
    }

    EXPECT_ERROR(world.SetCalibrationModes(0), EError_IncompatibleCalibrationModes);
    EXPECT_ERROR(world.SetCalibrationModes(0x104), EError_IncompatibleCalibrationModes);
    // A scale of 0 is refused; one so small that its square is 0 in a float leaves nothing to invert.
    EXPECT_ERROR(world.SetScale(0), EError_Parameter1OutOfRange);
    world.SetScale(1e-30f);
    EXPECT_ERROR(world.WorldToSensor({}), EError_DivisionByZero);
    EXPECT_ERROR(world.WorldToSensor({}), EError_DivisionByZero);

    world.SetFieldSize(128, 0);
    EXPECT_EQ(world.GetRatio(), -1);
    EXPECT_EQ(world.GetFieldHeight(), 128);
    EXPECT_EQ(world.GetCalibrationModes(), ECalibrationMode_Skewed);
}

TEST(World, APolynomialModelIsItsStoredCoefficients)
{
    // Forward then inverse: constant, x and y terms of each coordinate, then x², xy and y² terms of each.
    const float coefficients[24] = {1, 2, 3, 4, 5, 6, .1f, .2f, .3f, .4f, .5f, .6f,
                                    6, 5, 4, 3, 2, 1, .6f, .5f, .4f, .3f, .2f, .1f};
    const struct
    {
        ECalibrationMode mode;
        EPoint forward, inverse;
    } cases[] = {{ECalibrationMode_Quadratic, {10.7f, 24.8f}, {22.2f, 8.1f}},
                 {ECalibrationMode_Bilinear, {9.4f, 22}, {20, 7.4f}}};
    for (const auto& test : cases)
    {
        EWorld world;
        world.SetCalibrationModes(test.mode);
        world.SetRatio(1); // A polynomial model may carry Inverse.
        EMemorySerializer writer;
        world.Serialize(writer);
        ASSERT_EQ(writer.GetBytes().size(), 59 + sizeof coefficients);

        EMemorySerializer reader(
            writer.GetBytes().substr(0, 59).append(reinterpret_cast<const char*>(coefficients), sizeof coefficients));
        world.Serialize(reader);
        EXPECT_THAT(world.WorldToSensor({1, 2}), IsAt(test.forward.X, test.forward.Y));
        EXPECT_THAT(world.SensorToWorld({1, 2}), IsAt(test.inverse.X, test.inverse.Y));
        ExpectConsistentMappings(world, {1, 2});
    }
}

TEST(World, TheFirstVersionKeepsItsRatioInTheFrame)
{
    EWorld world;
    world.SetRatio(-2);
    world.SetSensorSize(11, 21);
    EMemorySerializer writer;
    world.Serialize(writer);
    const std::string bytes = writer.GetBytes();

    EMemorySerializer reader("\x01\x01" + bytes.substr(2, 17) + bytes.substr(47, 4) + bytes.substr(19, 28) +
                             bytes.substr(51));
    EWorld old;
    old.Serialize(reader);
    EXPECT_EQ(old.GetRatio(), -2);
    EXPECT_THAT(old.GetOpticalCenter(), IsAt(5, 10));
}

TEST(Solvers, GaussJordanPivotsAndInverts)
{
    double matrix[] = {0, 2, 0, 0, 0, 4, 1, 0, 1}, vector[] = {4, 12, 4};
    GaussJordanSolve(matrix, 3, vector, 3);
    EXPECT_THAT(vector, testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(matrix, testing::ElementsAre(0, -0.25, 1, 0.5, 0, 0, 0, 0.25, 0));

    double singular[] = {1, 2, 2, 4};
    EXPECT_ERROR(GaussJordanSolve(singular, 2, vector, 2), EError_SingularSystem);
}

TEST(Solvers, NewtonTakesBackAStepThatMadeThingsWorse)
{
    // Near the fold of u (1 - u²) the first step overshoots by far.
    const NewtonSolver::Point start{0.57, 0};
    EXPECT_EQ(NewtonSolver().Solve(RadialDistortionSystem(0.2, 0, -1), start), start);
}

TEST(Solvers, RefinementFindsTheCameraInTenSteps)
{
    using namespace CameraParameter;
    constexpr double kDegree = std::numbers::pi / 180;
    const Camera camera{10, -1.1, 10, 15, -10, 0.004, -3e-7, 3, -2};
    std::vector<ELandmark> landmarks{{{5, 5}, {5, 5}, false}};
    for (int x = -20; x <= 20; x += 5)
        for (int y = -15; y <= 15; y += 5)
            landmarks.push_back({camera.Project(x, y), EPoint(x, y), true});

    const LevenbergMarquardt::Parameters start{0.003, -1, 0, 9, 0.1, 0.2, -0.1, 2, -1};
    const LevenbergMarquardt::Parameters truth{0.004,        -1.1,          -3e-7, 10, 10 * kDegree,
                                               15 * kDegree, -10 * kDegree, 3,     -2};
    LevenbergMarquardt free(landmarks, {319.5, 239.5}, start, 0);
    LevenbergMarquardt undistorted(landmarks, {319.5, 239.5}, start, 1 << Distortion);
    for (int step = 0; step < 10; ++step)
    {
        free.LevenbergMarquardtStep();
        undistorted.LevenbergMarquardtStep();
    }
    for (int i = 0; i < ParameterCount; ++i)
        EXPECT_NEAR(free.GetParameters()[i] / truth[i], 1, 1e-4) << i;
    EXPECT_EQ(undistorted.GetParameters()[Distortion], 0);
    EXPECT_GT(undistorted.GetChiSquare(), 1);
    EXPECT_EQ(undistorted.ComputeCovariance()[Distortion * (ParameterCount + 1)], 0);
    EXPECT_GT(undistorted.ComputeCovariance()[CenterY * (ParameterCount + 1)], 0);
}

} // namespace
} // namespace Veltrane::Testing
