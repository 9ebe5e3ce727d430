#include "calibration/internal/CameraFit.h"

#include "calibration/EWorld.h"
#include "calibration/internal/LevenbergMarquardt.h"
#include "core/engine/Checks.h"
#include "core/engine/Solvers.h"

#include <algorithm>
#include <optional>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kRefinementSteps = 10;

/// What the world's X and Y add to one coordinate of the camera.
struct Row
{
    double byX = 0;
    double byY = 0;

    double Norm() const { return std::hypot(byX, byY); }
    double Cross(const Row& other) const { return byX * other.byY - byY * other.byX; }
    Row operator/(double divisor) const { return {byX / divisor, byY / divisor}; }

    /// Its share in the squared lengths of the two columns, and in their dot product.
    std::array<double, 3> Products() const { return {byX * byX, byY * byY, byX * byY}; }
};

/// The rows of a map, seen from the optical centre: those of the plane's rotation, each times a factor.
struct Rows
{
    Row x, y, z;

    Rows(const FittedMap& map, const EPoint& opticalCenter)
        : x{map.x.linearX - map.denominatorX * opticalCenter.X, map.x.linearY - map.denominatorY * opticalCenter.X},
          y{map.y.linearX - map.denominatorX * opticalCenter.Y, map.y.linearY - map.denominatorY * opticalCenter.Y},
          z{map.denominatorX, map.denominatorY}
    {
    }
};

/// The factors of those rows.
struct Gains
{
    double scaleX = 0;
    double scaleY = 0;
    double perspective = 0;
};

// The columns of a rotation have length 1 and are at right angles. These three equations are linear in the inverse
// squares of the gains.

std::optional<Gains> FromInverseSquares(double x, double y, double z)
{
    if (!(x > 0 && y > 0 && z > 0 && std::isfinite(x + y + z)))
        return std::nullopt;
    return Gains{1 / std::sqrt(x), 1 / std::sqrt(y), 1 / std::sqrt(z)};
}

std::optional<Gains> SolveGains(const Rows& rows)
try
{
    std::vector<float> columns;
    for (const Row& row : {rows.x, rows.y, rows.z})
        for (const double product : row.Products())
            columns.push_back(static_cast<float>(product));
    float solution[] = {1, 1, 0};
    Math::Solve3x3(columns.data(), 3, solution);
    return FromInverseSquares(solution[0], solution[1], solution[2]);
}
catch (const EException&)
{
    return std::nullopt;
}

/// By least squares. A tilt about one axis looks just like pixels that are not square, so only this can find it.
std::optional<Gains> SolveGainsOfSquarePixels(const Rows& rows)
{
    const auto x = rows.x.Products(), y = rows.y.Products(), b = rows.z.Products();
    const std::array a{x[0] + y[0], x[1] + y[1], x[2] + y[2]};
    const std::array target{1.0, 1.0, 0.0};
    const auto dot = [](const auto& u, const auto& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };

    const double determinant = dot(a, a) * dot(b, b) - dot(a, b) * dot(a, b);
    const double ofScale = (dot(a, target) * dot(b, b) - dot(b, target) * dot(a, b)) / determinant;
    const double ofPerspective = (dot(b, target) * dot(a, a) - dot(a, target) * dot(a, b)) / determinant;
    return FromInverseSquares(ofScale, ofScale, ofPerspective);
}

/// False if the denominator differs from 1 by mere rounding error at every landmark.
bool ShowsPerspective(std::span<const ELandmark> landmarks, const Row& depth)
{
    return std::ranges::any_of(landmarks, [&](const ELandmark& landmark) {
        const EPoint& point = landmark.WorldPoint;
        return landmark.IsWorldPointKnown && std::abs(depth.byX * point.X + depth.byY * point.Y) > FLT_EPSILON;
    });
}

std::optional<Gains> FindTiltedGains(std::span<const ELandmark> landmarks, const Rows& rows, bool isAnisotropic)
{
    if (!ShowsPerspective(landmarks, rows.z))
        return std::nullopt;
    const std::optional<Gains> gains = isAnisotropic ? SolveGains(rows) : std::nullopt;
    return gains ? gains : SolveGainsOfSquarePixels(rows);
}

/// The tilts follow from the normal of the plane, which is the third column of the rotation.
void ReadTilts(CameraFit& fit, const Rows& rows, const Gains& gains)
{
    // With world Y up the second row is mirrored, and with it the normal's x and z.
    const double mirror = rows.x.Cross(rows.y) >= 0 ? 1 : -1;
    const Row x = rows.x / gains.scaleX, y = rows.y / (mirror * gains.scaleY), z = rows.z / gains.perspective;
    fit.tiltY = ArcTangent(y.Cross(z), x.Norm());
    fit.tiltX = ArcTangent(-z.Cross(x), x.Cross(y));
    fit.perspective = static_cast<float>(gains.perspective);
}

void ReadParameters(CameraFit& fit, std::span<const ELandmark> landmarks, const EPoint& opticalCenter)
{
    const Rows rows(fit.forward, opticalCenter);
    const bool isAnisotropic = fit.modes & ECalibrationMode_Anisotropic;
    const std::optional<Gains> tilted = FindTiltedGains(landmarks, rows, isAnisotropic);
    if (tilted)
        ReadTilts(fit, rows, *tilted);
    else
        fit.modes &= ~ECalibrationMode_Tilted;

    const Gains gains = tilted.value_or(Gains{rows.x.Norm(), rows.y.Norm()});
    const bool isInverse = rows.x.Cross(rows.y) >= 0;
    fit.modes = isInverse ? fit.modes | ECalibrationMode_Inverse : fit.modes & ~ECalibrationMode_Inverse;
    fit.center = EPoint(fit.forward.x.constant, fit.forward.y.constant);
    fit.scale = static_cast<float>(gains.scaleX);
    fit.ratio = static_cast<float>((isAnisotropic ? gains.scaleY / gains.scaleX : 1) * (isInverse ? 1 : -1));
    if (fit.modes & ECalibrationMode_Skewed)
        fit.angle = ArcTangent(-rows.x.byY, rows.x.byX);
}

unsigned MaskFixedParameters(int modes)
{
    using namespace CameraParameter;
    constexpr std::pair<ECalibrationMode, unsigned> kParametersOfMode[] = {
        {ECalibrationMode_Tilted, 1 << Perspective | 1 << TiltX | 1 << TiltY},
        {ECalibrationMode_Skewed, 1 << Angle},
        {ECalibrationMode_Radial, 1 << Distortion},
        {ECalibrationMode_Anisotropic, 1 << Ratio}};
    unsigned mask = 0;
    for (const auto& [mode, parameters] : kParametersOfMode)
        if ((modes & mode) == 0)
            mask |= parameters;
    return mask;
}

void Refine(CameraFit& fit, std::span<const ELandmark> landmarks, const EPoint& opticalCenter)
{
    using namespace CameraParameter;
    const std::pair<int, float&> parameters[] = {{Perspective, fit.perspective},
                                                 {Ratio, fit.ratio},
                                                 {Distortion, fit.distortion},
                                                 {Scale, fit.scale},
                                                 {Angle, fit.angle},
                                                 {TiltX, fit.tiltX},
                                                 {TiltY, fit.tiltY}};

    LevenbergMarquardt::Parameters start{};
    for (const auto& [index, value] : parameters)
        start[index] = value;
    start[CenterX] = (fit.center.X - opticalCenter.X) / fit.scale;
    start[CenterY] = (fit.center.Y - opticalCenter.Y) / fit.ratio / fit.scale;

    LevenbergMarquardt refinement(landmarks, opticalCenter, start, MaskFixedParameters(fit.modes));
    for (int step = 0; step < kRefinementSteps; ++step)
        refinement.LevenbergMarquardtStep();
    refinement.ComputeCovariance(); // Refuses parameters that only the damping held in place.

    const LevenbergMarquardt::Parameters& p = refinement.GetParameters();
    for (const auto& [index, value] : parameters)
        value = static_cast<float>(p[index]);
    const double u = p[Scale] * p[CenterX], v = p[Scale] * p[CenterY], gain = 1 + p[Distortion] * (u * u + v * v);
    fit.center = EPoint(opticalCenter.X + gain * u, opticalCenter.Y + gain * p[Ratio] * v);
}

MapForm ChooseMapForm(int modes)
{
    if (modes & ECalibrationMode_Quadratic)
        return MapForm::Quadratic;
    if (modes & ECalibrationMode_Bilinear)
        return MapForm::Bilinear;
    return modes & ECalibrationMode_Tilted ? MapForm::Projective : MapForm::Affine;
}

/// Sensor points on one line may fit a map perfectly, but tell nothing about the plane beside that line.
void CheckSensorPointsSpanPlane(std::span<const ELandmark> landmarks)
{
    FitMap(landmarks, &ELandmark::SensorPoint, &ELandmark::WorldPoint, MapForm::Affine);
}

} // namespace

CameraFit FitCamera(std::span<const ELandmark> landmarks, const EPoint& opticalCenter, int modes)
{
    const MapForm form = ChooseMapForm(modes);
    const bool isPolynomial = form == MapForm::Bilinear || form == MapForm::Quadratic;
    CheckSensorPointsSpanPlane(landmarks);

    CameraFit fit;
    fit.modes = isPolynomial ? modes : modes | ECalibrationMode_Scaled;
    fit.forward = FitMap(landmarks, &ELandmark::WorldPoint, &ELandmark::SensorPoint, form);
    ReadParameters(fit, landmarks, opticalCenter);
    if (fit.modes & (ECalibrationMode_Tilted | ECalibrationMode_Radial))
        Refine(fit, landmarks, opticalCenter);
    if (isPolynomial)
        fit.inverse = FitMap(landmarks, &ELandmark::SensorPoint, &ELandmark::WorldPoint, form);

    // A model of no positive scale could be neither set nor read back.
    Check(std::isnormal(fit.scale) && fit.scale > 0 && std::isnormal(fit.ratio) && fit.center.IsFinite(),
          EError_BadLandmarkLayout);
    return fit;
}

} // namespace Veltrane::Ambrix
