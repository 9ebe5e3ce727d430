#pragma once

#include "calibration/ELandmark.h"

#include <array>
#include <span>
#include <vector>

namespace Veltrane::Ambrix
{

/// The indices of the parameters. Bit i of a mask of fixed parameters freezes parameter i.
namespace CameraParameter
{
enum : int
{
    Perspective,
    Ratio,
    Distortion,
    Scale,
    Angle, ///< Radians, as are the tilts.
    TiltX,
    TiltY,
    CenterX, ///< From the optical centre to the world origin, undistorted and divided by the scale.
    CenterY,
    ParameterCount
};
} // namespace CameraParameter

/// Refines the parameters of the physical camera model, so that it takes the landmarks' world points to their sensor
/// points with the least squared error.
///
/// It works in double precision: the curvatures of the distortion and of the scale lie ten powers of ten apart.
class LevenbergMarquardt
{
public:
    using Parameters = std::array<double, CameraParameter::ParameterCount>;
    using Matrix = std::array<double, CameraParameter::ParameterCount * CameraParameter::ParameterCount>;

    /// Only landmarks whose world point is known take part. The span must outlive the refinement.
    LevenbergMarquardt(std::span<const ELandmark> landmarks, const EPoint& opticalCenter, const Parameters& start,
                       unsigned fixedMask);

    /// Tries one damped step, and keeps it if it lowers the error. Throws EError_SingularSystem.
    void LevenbergMarquardtStep();

    /// The undamped solve that ends a refinement. A fixed parameter has a row and a column of zeros.
    /// Throws EError_SingularSystem if the landmarks do not determine the free parameters.
    Matrix ComputeCovariance() const;

    const Parameters& GetParameters() const { return m_best.parameters; }

    /// The sum of the squared residuals, in pixels².
    double GetChiSquare() const { return m_best.chiSquare; }

private:
    /// The error at one set of parameters. The curvature and the gradient hold the free parameters only, in order.
    struct Evaluation
    {
        Parameters parameters{};
        Matrix curvature{};
        Parameters gradient{};
        double chiSquare = 0;
    };

    Evaluation Evaluate(const Parameters& parameters) const;

    /// The best evaluation, with the inverse of its damped curvature and the step in place of the gradient.
    Evaluation Solve(double damping) const;

    std::span<const ELandmark> m_landmarks;
    EPoint m_opticalCenter;
    std::vector<int> m_free;
    Evaluation m_best;
    double m_damping = 0.001;
};

} // namespace Veltrane::Ambrix
