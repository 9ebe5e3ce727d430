#include "core/engine/Solvers.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

float Determinant(const float* a, const float* b, const float* c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

struct Pivot
{
    int row = -1;
    int column = -1;
};

/// The largest element whose row and column have not held a pivot yet.
Pivot FindPivot(const float* matrix, int stride, const std::vector<bool>& used)
{
    const int n = static_cast<int>(used.size());
    Pivot pivot;
    float largest = 0;
    for (int row = 0; row < n; ++row)
    {
        for (int column = 0; column < n && !used[row]; ++column)
        {
            const float magnitude = std::abs(matrix[row * stride + column]);
            if (!used[column] && magnitude >= largest)
            {
                largest = magnitude;
                pivot = {row, column};
            }
        }
    }
    Check(largest > 0, EError_SingularSystem);
    return pivot;
}

/// Clears a column but for its diagonal element, and builds that column of the inverse in its place.
void Eliminate(float* matrix, int stride, float* vector, int n, int column)
{
    float* pivotRow = matrix + column * stride;
    const float inverse = 1 / pivotRow[column];
    pivotRow[column] = 1;
    for (int j = 0; j < n; ++j)
        pivotRow[j] *= inverse;
    vector[column] *= inverse;

    for (int i = 0; i < n; ++i)
    {
        if (i == column)
            continue;
        float* row = matrix + i * stride;
        const float factor = row[column];
        row[column] = 0;
        for (int j = 0; j < n; ++j)
            row[j] -= pivotRow[j] * factor;
        vector[i] -= vector[column] * factor;
    }
}

} // namespace

void Math::Solve3x3(const float* matrix, int stride, float* vector)
{
    const float *a = matrix, *b = matrix + stride, *c = matrix + 2 * stride;
    const float determinant = Determinant(a, b, c);
    Check(determinant != 0, EError_SingularSystem);

    const float solution[] = {Determinant(vector, b, c) / determinant, Determinant(a, vector, c) / determinant,
                              Determinant(a, b, vector) / determinant};
    std::copy_n(solution, 3, vector);
}

void Math::CholeskySolve(double* matrix, int stride, double* vector, int n)
{
    constexpr double kSmallestRelativePivot = 1e-12;

    // The matrix is U'U: the diagonal of U lies apart, the rest of it above the matrix's diagonal.
    const auto at = [&](int row, int column) -> double& { return matrix[row * stride + column]; };
    std::vector<double> diagonal(n);
    for (int i = 0; i < n; ++i)
    {
        for (int j = i; j < n; ++j)
        {
            double sum = at(j, i);
            for (int k = 0; k < i; ++k)
                sum -= at(k, i) * at(k, j);

            if (j == i)
            {
                Check(sum > kSmallestRelativePivot * std::abs(at(i, i)), EError_SingularSystem);
                diagonal[i] = std::sqrt(sum);
            }
            else
            {
                at(i, j) = sum / diagonal[i];
            }
        }
    }

    for (int i = 0; i < n; ++i)
    {
        for (int k = 0; k < i; ++k)
            vector[i] -= at(k, i) * vector[k];
        vector[i] /= diagonal[i];
    }
    for (int i = n - 1; i >= 0; --i)
    {
        for (int k = i + 1; k < n; ++k)
            vector[i] -= at(i, k) * vector[k];
        vector[i] /= diagonal[i];
    }
}

void Math::GaussJordanSolveFloat(float* matrix, int stride, float* vector, int n)
{
    std::vector<bool> used(n);
    std::vector<Pivot> pivots;
    for (int step = 0; step < n; ++step)
    {
        const auto [row, column] = pivots.emplace_back(FindPivot(matrix, stride, used));
        used[column] = true;
        if (row != column)
        {
            std::swap_ranges(matrix + row * stride, matrix + row * stride + n, matrix + column * stride);
            std::swap(vector[row], vector[column]);
        }
        Eliminate(matrix, stride, vector, n, column);
    }

    // Exchanged rows of the matrix are exchanged columns of its inverse.
    for (auto pivot = pivots.rbegin(); pivot != pivots.rend(); ++pivot)
        for (int i = 0; i < n; ++i)
            std::swap(matrix[i * stride + pivot->row], matrix[i * stride + pivot->column]);
}

} // namespace Veltrane::Ambrix
