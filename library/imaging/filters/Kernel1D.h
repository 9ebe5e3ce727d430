#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Veltrane::Ambrix::Math
{

/// One direction of a separable filter. The coefficient at offset j weighs the pixel j columns to the right, or j rows
/// below.
class Kernel1D
{
public:
    /// 2 halfSize + 1 zeros. Throws EError_ParametersOutOfRange for a negative half size, or one beyond 2^20.
    explicit Kernel1D(int halfSize = 0);

    /// The number of coefficients, 2 halfSize + 1.
    int GetSize() const { return static_cast<int>(m_coefficients.size()); }

    /// The number of coefficients before that of offset 0.
    int GetCenter() const { return m_center; }

    /// Throws EError_Parameter1OutOfRange.
    float& Coefficient(int offset);

    /// From the lowest offset to the highest.
    std::span<const float> GetCoefficients() const { return m_coefficients; }

    /// The magnitude of the sum of the negative coefficients, and the sum of the others.
    void GetSignedSums(float& negative, float& positive) const;

    /// Divides by the larger of the signed sums, unless that is negligible.
    void Normalize();

    /// @name The coefficients times a scale, rounded upward. The scale is a power of two up to 16384.
    /// A coefficient that is not finite throws EError_ParametersOutOfRange, with a message that gives its offset.
    /// @{
    void GetIntegerCoefficients16(std::vector<int16_t>& coefficients, int& scale) const;
    void GetIntegerCoefficients32(std::vector<int32_t>& coefficients, int& scale) const;
    /// @}

protected:
    std::vector<float> m_coefficients;
    int m_center;
};

/// The binomial coefficients of order 2 halfSize, normalised.
class BinomialKernel : public Kernel1D
{
public:
    /// Throws as Kernel1D does.
    explicit BinomialKernel(int halfSize);
};

/// A sampled Gaussian, or its derivative of some order, normalised.
class GaussianKernel : public Kernel1D
{
public:
    /// In pixels.
    static constexpr float kLargestSigma = 100000;

    /// Sigma is in pixels. The tails are cut where they stay below the tolerance times the peak.
    /// Throws EError_Parameter1OutOfRange unless sigma is above 0 and at most kLargestSigma,
    /// EError_Parameter2OutOfRange for an order whose coefficients are not finite, in a time that does not grow with
    /// the order, and EError_Parameter3OutOfRange for a NaN tolerance.
    GaussianKernel(float sigma, unsigned order, float tolerance);
};

} // namespace Veltrane::Ambrix::Math
