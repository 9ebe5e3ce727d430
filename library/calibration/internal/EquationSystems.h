#pragma once

#include <array>
#include <cfloat>

namespace Veltrane::Ambrix
{

/// Non-linear equations F(x) = 0.
class IEquationSystem
{
public:
    virtual ~IEquationSystem() = default;

    virtual int GetEquationCount() const = 0;
    virtual int GetUnknownCount() const = 0;
    virtual void Evaluate(double* residuals, const double* variables) const = 0;
};

class IDerivableEquationSystem : public IEquationSystem
{
public:
    /// One row for each equation.
    virtual void EvaluateJacobian(double* jacobian, const double* variables) const = 0;
};

/// Newton's iteration for two equations in two unknowns.
struct NewtonSolver
{
    using Point = std::array<double, 2>;

    int maxIterations = 3;
    double residualTolerance = FLT_EPSILON;
    double stepTolerance = FLT_EPSILON;

    /// Takes back a step that turns out to raise the residual, and stops there. Throws EError_InvalidOperation for a
    /// system of another size, or EError_SingularSystem.
    Point Solve(const IDerivableEquationSystem& system, Point initial) const;
};

/// Asks for the point p that the distortion p (1 + k |p|²) takes to a target.
class RadialDistortionSystem final : public IDerivableEquationSystem
{
public:
    RadialDistortionSystem(double u, double v, double strength) : m_u(u), m_v(v), m_strength(strength) {}

    int GetEquationCount() const override { return 2; }
    int GetUnknownCount() const override { return 2; }
    void Evaluate(double* residuals, const double* variables) const override;
    void EvaluateJacobian(double* jacobian, const double* variables) const override;

    NewtonSolver::Point InitialGuess() const;

private:
    double m_u;
    double m_v;
    double m_strength;
};

/// Removes radial distortion from an offset to the optical centre, given in square pixels.
void UndistortPoint(float& u, float& v, float strength);

inline constexpr int kMaxGaussJordanSize = 12;

/// Elimination with full pivoting. The matrix is replaced by its inverse and the vector by the solution. The stride is
/// the number of elements from one row to the next. Throws EError_SingularSystem.
void GaussJordanSolve(double* matrix, int stride, double* vector, int n);

} // namespace Veltrane::Ambrix
