#include "calibration/internal/LevenbergMarquardt.h"

#include "calibration/internal/EquationSystems.h"
#include "calibration/internal/PlaneRotation.h"

namespace Veltrane::Ambrix
{
namespace
{

using namespace CameraParameter;
using Parameters = LevenbergMarquardt::Parameters;

/// One sensor coordinate, from the optical centre, with its derivative by each parameter.
struct Prediction
{
    double value = 0;
    Parameters derivatives{};
};

/// A point in the camera's coordinates, or the rate at which it moves.
struct CameraPoint
{
    double x = 0;
    double y = 0;
    double z = 0;
};

CameraPoint Rotate(const PlaneRotation<double>& rotation, double worldX, double worldY)
{
    return {rotation.x[0] * worldX + rotation.x[1] * worldY, rotation.y[0] * worldX + rotation.y[1] * worldY,
            rotation.z[0] * worldX + rotation.z[1] * worldY};
}

/// The ideal image of a world point: u = scale (x + centre X) / (1 + perspective z), and v likewise.
std::array<Prediction, 2> Project(const Parameters& p, const PlaneRotation<double>& rotation, const EPoint& world)
{
    const CameraPoint point = Rotate(rotation, world.X, world.Y);
    const double depth = 1 + p[Perspective] * point.z;
    const double unitU = (point.x + p[CenterX]) / depth, unitV = (point.y + p[CenterY]) / depth;
    Prediction u{p[Scale] * unitU}, v{p[Scale] * unitV};
    u.derivatives[Scale] = unitU;
    v.derivatives[Scale] = unitV;
    u.derivatives[Perspective] = -u.value * point.z / depth;
    v.derivatives[Perspective] = -v.value * point.z / depth;

    // Tilt Y turns the point about the camera's y axis as it was before tilt X: (0, cos, sin).
    const double cX = std::cos(p[TiltX]), sX = std::sin(p[TiltX]);
    const std::pair<int, CameraPoint> motions[] = {{Angle, Rotate(rotation, -world.Y, world.X)},
                                                   {TiltX, {0, -point.z, point.y}},
                                                   {TiltY, {cX * point.z - sX * point.y, sX * point.x, -cX * point.x}},
                                                   {CenterX, {1, 0, 0}},
                                                   {CenterY, {0, 1, 0}}};
    for (const auto& [parameter, motion] : motions)
    {
        u.derivatives[parameter] = (p[Scale] * motion.x - u.value * p[Perspective] * motion.z) / depth;
        v.derivatives[parameter] = (p[Scale] * motion.y - v.value * p[Perspective] * motion.z) / depth;
    }
    return {u, v};
}

/// From the ideal image to the sensor: x = u h and y = ratio v h, where h = 1 + distortion (u² + v²).
std::array<Prediction, 2> Distort(const Parameters& p, const std::array<Prediction, 2>& ideal)
{
    const auto& [u, v] = ideal;
    const double radius2 = u.value * u.value + v.value * v.value, gain = 1 + p[Distortion] * radius2;
    Prediction x{u.value * gain}, y{p[Ratio] * v.value * gain};
    for (int i = 0; i < ParameterCount; ++i)
    {
        const double gainRate =
            i == Distortion ? radius2 : 2 * p[Distortion] * (u.value * u.derivatives[i] + v.value * v.derivatives[i]);
        x.derivatives[i] = u.derivatives[i] * gain + u.value * gainRate;
        y.derivatives[i] = p[Ratio] * (v.derivatives[i] * gain + v.value * gainRate);
    }
    y.derivatives[Ratio] = v.value * gain;
    return {x, y};
}

} // namespace

LevenbergMarquardt::LevenbergMarquardt(std::span<const ELandmark> landmarks, const EPoint& opticalCenter,
                                       const Parameters& start, unsigned fixedMask)
    : m_landmarks(landmarks), m_opticalCenter(opticalCenter)
{
    for (int parameter = 0; parameter < ParameterCount; ++parameter)
        if ((fixedMask >> parameter & 1) == 0)
            m_free.push_back(parameter);
    m_best = Evaluate(start);
}

void LevenbergMarquardt::LevenbergMarquardtStep()
{
    const Parameters step = Solve(m_damping).gradient;
    Parameters moved = m_best.parameters;
    for (size_t i = 0; i < m_free.size(); ++i)
        moved[m_free[i]] += step[i];

    const Evaluation trial = Evaluate(moved);
    const bool isBetter = trial.chiSquare < m_best.chiSquare;
    m_damping *= isBetter ? 0.1 : 10;
    if (isBetter)
        m_best = trial;
}

LevenbergMarquardt::Matrix LevenbergMarquardt::ComputeCovariance() const
{
    const Matrix packed = Solve(0).curvature;
    Matrix covariance{};
    for (size_t i = 0; i < m_free.size(); ++i)
        for (size_t j = 0; j < m_free.size(); ++j)
            covariance[m_free[i] * ParameterCount + m_free[j]] = packed[i * ParameterCount + j];
    return covariance;
}

LevenbergMarquardt::Evaluation LevenbergMarquardt::Solve(double damping) const
{
    Evaluation solved = m_best;
    for (size_t i = 0; i < m_free.size(); ++i)
        solved.curvature[i * ParameterCount + i] *= 1 + damping;
    GaussJordanSolve(solved.curvature.data(), ParameterCount, solved.gradient.data(), static_cast<int>(m_free.size()));
    return solved;
}

LevenbergMarquardt::Evaluation LevenbergMarquardt::Evaluate(const Parameters& parameters) const
{
    Evaluation result{parameters};
    const auto add = [&](const Prediction& prediction, double measured) {
        const double residual = measured - prediction.value;
        result.chiSquare += residual * residual;
        for (size_t i = 0; i < m_free.size(); ++i)
        {
            const double derivative = prediction.derivatives[m_free[i]];
            result.gradient[i] += residual * derivative;
            for (size_t j = 0; j < m_free.size(); ++j)
                result.curvature[i * ParameterCount + j] += derivative * prediction.derivatives[m_free[j]];
        }
    };

    const PlaneRotation<double> rotation(parameters[Angle], parameters[TiltX], parameters[TiltY]);
    for (const ELandmark& landmark : m_landmarks)
    {
        if (!landmark.IsWorldPointKnown)
            continue;
        const auto [x, y] = Distort(parameters, Project(parameters, rotation, landmark.WorldPoint));
        add(x, double{landmark.SensorPoint.X} - m_opticalCenter.X);
        add(y, double{landmark.SensorPoint.Y} - m_opticalCenter.Y);
    }
    return result;
}

} // namespace Veltrane::Ambrix
