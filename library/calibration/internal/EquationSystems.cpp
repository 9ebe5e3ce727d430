#include "calibration/internal/EquationSystems.h"

#include "core/engine/Checks.h"

#include <cmath>
#include <utility>

namespace Veltrane::Ambrix
{
namespace
{

using Point = NewtonSolver::Point;

double SumOfMagnitudes(const Point& vector)
{
    return std::abs(vector[0]) + std::abs(vector[1]);
}

/// Solves jacobian x step = -residuals.
Point NewtonStep(std::array<double, 4> jacobian, const Point& residuals)
{
    const double determinant = jacobian[0] * jacobian[3] - jacobian[2] * jacobian[1];
    if (determinant > 10 * DBL_EPSILON)
        return {(-residuals[0] * jacobian[3] + residuals[1] * jacobian[1]) / determinant,
                (-residuals[1] * jacobian[0] + residuals[0] * jacobian[2]) / determinant};

    Point step{-residuals[0], -residuals[1]};
    GaussJordanSolve(jacobian.data(), 2, step.data(), 2);
    return step;
}

struct Pivot
{
    int row = 0;
    int column = 0;
};

/// The largest element outside the rows and columns that are done.
Pivot FindPivot(const double* matrix, int stride, int n, const std::array<bool, kMaxGaussJordanSize>& isDone)
{
    Pivot pivot;
    double largest = 0;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
        {
            const double magnitude = std::abs(matrix[row * stride + column]);
            if (!isDone[row] && !isDone[column] && magnitude > largest)
            {
                largest = magnitude;
                pivot = {row, column};
            }
        }
    Check(largest > 0, EError_SingularSystem);
    return pivot;
}

/// Clears a column with the row of the same index. The column then holds its part of the inverse.
void Eliminate(double* matrix, int stride, double* vector, int n, int index)
{
    double* pivotRow = matrix + index * stride;
    const double pivot = std::exchange(pivotRow[index], 1);
    for (int column = 0; column < n; ++column)
        pivotRow[column] /= pivot;
    vector[index] /= pivot;

    for (int row = 0; row < n; ++row)
    {
        if (row == index)
            continue;
        const double factor = std::exchange(matrix[row * stride + index], 0);
        for (int column = 0; column < n; ++column)
            matrix[row * stride + column] -= factor * pivotRow[column];
        vector[row] -= factor * vector[index];
    }
}

} // namespace

Point NewtonSolver::Solve(const IDerivableEquationSystem& system, Point initial) const
{
    Check(system.GetEquationCount() == 2 && system.GetUnknownCount() == 2, EError_InvalidOperation);

    Point point = initial, previous = initial;
    double previousNorm = 0;
    for (int iteration = 0; iteration < maxIterations; ++iteration)
    {
        Point residuals;
        system.Evaluate(residuals.data(), point.data());
        const double norm = SumOfMagnitudes(residuals);
        if (norm <= residualTolerance || std::isnan(norm))
            break;
        if (iteration > 0 && norm > previousNorm)
            return previous;

        std::array<double, 4> jacobian;
        system.EvaluateJacobian(jacobian.data(), point.data());
        const Point step = NewtonStep(jacobian, residuals);
        if (SumOfMagnitudes(step) <= stepTolerance)
            break;

        previous = point;
        previousNorm = norm;
        point = {point[0] + step[0], point[1] + step[1]};
    }
    return point;
}

void RadialDistortionSystem::Evaluate(double* residuals, const double* variables) const
{
    const double u = variables[0], v = variables[1], gain = 1 + m_strength * (u * u + v * v);
    residuals[0] = u * gain - m_u;
    residuals[1] = v * gain - m_v;
}

void RadialDistortionSystem::EvaluateJacobian(double* jacobian, const double* variables) const
{
    const double u = variables[0], v = variables[1], k = m_strength;
    jacobian[0] = 1 + k * (3 * u * u + v * v);
    jacobian[1] = jacobian[2] = 2 * k * u * v;
    jacobian[3] = 1 + k * (3 * v * v + u * u);
}

Point RadialDistortionSystem::InitialGuess() const
{
    // The inverse as a series in the strength, without the terms in a coordinate's own fourth power and above.
    const auto gain = [k = m_strength](double own, double other) {
        return 1 - k * (own + other) + k * k * (3 * other * other + 6 * own * other) -
               36 * k * k * k * own * other * other;
    };
    return {m_u * gain(m_u * m_u, m_v * m_v), m_v * gain(m_v * m_v, m_u * m_u)};
}

void UndistortPoint(float& u, float& v, float strength)
{
    const RadialDistortionSystem system(u, v, strength);
    const Point solution = NewtonSolver().Solve(system, system.InitialGuess());
    u = static_cast<float>(solution[0]);
    v = static_cast<float>(solution[1]);
}

void GaussJordanSolve(double* matrix, int stride, double* vector, int n)
{
    CheckRange(n, 0, kMaxGaussJordanSize, EError_Parameter4OutOfRange);

    std::array<bool, kMaxGaussJordanSize> isDone{};
    std::array<Pivot, kMaxGaussJordanSize> pivots;
    for (int pass = 0; pass < n; ++pass)
    {
        const Pivot pivot = pivots[pass] = FindPivot(matrix, stride, n, isDone);
        isDone[pivot.column] = true;
        for (int column = 0; column < n; ++column)
            std::swap(matrix[pivot.row * stride + column], matrix[pivot.column * stride + column]);
        std::swap(vector[pivot.row], vector[pivot.column]);
        Eliminate(matrix, stride, vector, n, pivot.column);
    }

    for (int pass = n - 1; pass >= 0; --pass)
        for (int row = 0; row < n; ++row)
            std::swap(matrix[row * stride + pivots[pass].row], matrix[row * stride + pivots[pass].column]);
}

} // namespace Veltrane::Ambrix
