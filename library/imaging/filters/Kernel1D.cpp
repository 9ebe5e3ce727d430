#include "imaging/filters/Kernel1D.h"

#include "core/engine/Checks.h"
#include "imaging/filters/internal/Filters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

namespace Veltrane::Ambrix::Math
{
namespace
{

float LargerSignedSum(const Kernel1D& kernel)
{
    float negative = 0, positive = 0;
    kernel.GetSignedSums(negative, positive);
    return std::max(negative, positive);
}

/// Returns the scale: the largest that keeps the signed sums within the limit.
/// A coefficient that is not finite has no integer, and would make every sum of the filter NaN.
void CheckFinite(const Kernel1D& kernel)
{
    const std::span<const float> coefficients = kernel.GetCoefficients();
    const auto found = std::ranges::find_if(coefficients, [](float c) { return !std::isfinite(c); });
    if (found != coefficients.end())
        throw EException(EError_ParametersOutOfRange,
                         "The kernel coefficient at offset " +
                             std::to_string(found - coefficients.begin() - kernel.GetCenter()) +
                             " is not finite - Give every coefficient a number");
}

template <class Integer>
int ToIntegers(const Kernel1D& kernel, float sumLimit, std::vector<Integer>& integers)
{
    constexpr float kLargestExponent = 14;
    CheckFinite(kernel);
    const float sum = LargerSignedSum(kernel);
    const float exponent = sum > 0 ? std::floor(std::log(sumLimit / sum) / std::log(2.0f)) : 0;
    const int scale = 1 << static_cast<int>(std::clamp(exponent, 0.0f, kLargestExponent));

    integers.clear();
    for (const float coefficient : kernel.GetCoefficients())
        integers.push_back(static_cast<Integer>(std::clamp<double>(std::ceil(coefficient * static_cast<float>(scale)),
                                                                   std::numeric_limits<Integer>::min(),
                                                                   std::numeric_limits<Integer>::max())));
    return scale;
}

/// The samples from -reach to reach.
std::vector<float> SampleGaussian(float sigma, int reach)
{
    const float variance = sigma * sigma, divisor = sigma * std::sqrt(2 * std::numbers::pi_v<float>);
    std::vector<float> samples(2 * reach + 1);
    for (int i = 0; i <= reach; ++i)
    {
        const auto x = static_cast<float>(i);
        samples[reach - i] = samples[reach + i] = std::exp(-x * x / (2 * variance)) / divisor;
    }
    return samples;
}

/// By Hermite's recurrence, each derivative follows from the two before it. Throws EError_Parameter2OutOfRange for an
/// order whose samples leave the range of a float.
///
/// The work does not grow with the order: a sample's derivatives shrink by about sqrt(n) / sigma at each step, and then
/// grow by as much once n passes sigma². Within the sigmas that a kernel takes they reach 0 or overflow in at most a
/// few thousand steps; from two zeros on every later derivative is 0, and from a sample that is not finite every later
/// one is infinite or NaN.
void Differentiate(std::vector<float>& samples, float sigma, unsigned order)
{
    const auto reach = static_cast<int>(samples.size() / 2);
    for (int i = 0; i <= 2 * reach; ++i)
    {
        const auto x = static_cast<float>(i - reach);
        float older = 0;
        for (unsigned n = 0; n < order && (older != 0 || samples[i] != 0); ++n)
        {
            older = std::exchange(samples[i], -(static_cast<float>(n) * older + x * samples[i]) / (sigma * sigma));
            if (!std::isfinite(samples[i]))
                throw EException(EError_Parameter2OutOfRange,
                                 "A Gaussian derivative of order " + std::to_string(order) +
                                     " has coefficients beyond the range of a float - Use a lower order");
        }
    }
}

} // namespace

Kernel1D::Kernel1D(int halfSize) : m_center(halfSize)
{
    CheckRange(halfSize, 0, IPPEngine::kLargestHalfSize, EError_ParametersOutOfRange);
    m_coefficients.resize(2 * halfSize + 1);
}

float& Kernel1D::Coefficient(int offset)
{
    CheckRange(offset, -m_center, GetSize() - m_center - 1, EError_Parameter1OutOfRange);
    return m_coefficients[m_center + offset];
}

void Kernel1D::GetSignedSums(float& negative, float& positive) const
{
    negative = positive = 0;
    for (const float coefficient : m_coefficients)
        (coefficient < 0 ? negative : positive) += std::abs(coefficient);
}

void Kernel1D::Normalize()
{
    if (const float sum = LargerSignedSum(*this); sum > std::numeric_limits<float>::epsilon())
        for (float& coefficient : m_coefficients)
            coefficient /= sum;
}

void Kernel1D::GetIntegerCoefficients16(std::vector<int16_t>& coefficients, int& scale) const
{
    scale = ToIntegers(*this, 0x1p14f, coefficients);
}

void Kernel1D::GetIntegerCoefficients32(std::vector<int32_t>& coefficients, int& scale) const
{
    scale = ToIntegers(*this, 0x1p30f, coefficients);
}

/// Pascal's triangle. Each row is halved, which loses nothing and keeps the large orders from overflowing.
BinomialKernel::BinomialKernel(int halfSize) : Kernel1D(halfSize)
{
    m_coefficients[0] = 1;
    for (int order = 1; order <= 2 * halfSize; ++order)
        for (int i = order; i >= 0; --i)
            m_coefficients[i] = (m_coefficients[i] + (i > 0 ? m_coefficients[i - 1] : 0)) / 2;
    Normalize();
}

GaussianKernel::GaussianKernel(float sigma, unsigned order, float tolerance)
{
    constexpr float kSigmasSampled = 7;
    constexpr float kSmallestSigma = 0.01f; // Here already the centre is the only sample that is not 0.
    Check(sigma > 0 && sigma <= kLargestSigma, EError_Parameter1OutOfRange);
    Check(!std::isnan(tolerance), EError_Parameter3OutOfRange);
    sigma = std::max(sigma, kSmallestSigma);

    const auto reach = static_cast<int>(std::ceil(kSigmasSampled * sigma));
    std::vector<float> samples = SampleGaussian(sigma, reach);
    Differentiate(samples, sigma, order);
    const float peak = std::abs(std::ranges::max(samples, {}, [](float sample) { return std::abs(sample); }));

    const auto negligible = [&](int offset) { return std::abs(samples[reach + offset]) < double{peak} * tolerance; };
    m_center = reach;
    while (m_center > 0 && negligible(-m_center) && negligible(m_center))
        --m_center;

    m_coefficients.assign(samples.begin() + reach - m_center, samples.begin() + reach + m_center + 1);
    if (peak > 0)
        for (float& coefficient : m_coefficients)
            coefficient /= peak;
    Normalize();
}

} // namespace Veltrane::Ambrix::Math
