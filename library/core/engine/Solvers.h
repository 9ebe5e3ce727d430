#pragma once

// Small linear systems. The right-hand vector receives the solution, and a system that cannot be solved throws
// EError_SingularSystem. The stride is the number of elements from one stored row to the next.

namespace Veltrane::Ambrix::Math
{

/// Cramer's rule. The element of row i and column j is stored at j * stride + i. A failure changes nothing.
void Solve3x3(const float* matrix, int stride, float* vector);

/// For a symmetric, positive-definite matrix. Reads the lower triangle and the diagonal, and writes the factor into the
/// strict upper triangle. A pivot that is mere rounding error beside its diagonal element counts as 0. A failure leaves
/// the vector as it was.
void CholeskySolve(double* matrix, int stride, double* vector, int n);

/// Gauss-Jordan elimination with full pivoting. The element of row i and column j is stored at i * stride + j. The
/// matrix is replaced by its inverse; a failure leaves both half eliminated.
void GaussJordanSolveFloat(float* matrix, int stride, float* vector, int n);

} // namespace Veltrane::Ambrix::Math
