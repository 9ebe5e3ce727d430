#pragma once

#include <span>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// How alike two profiles are, from 0 to 1.
struct ProfileCorrelation
{
    enum class Formula
    {
        Dice,        ///< Twice the scalar product over the sum of the squared norms.
        CentredDice, ///< The same after the means are taken off.
        Cosine,
        Pearson
    };

    /// What is done with the sign. A value that is negative afterwards gives 0.
    enum class SignRule
    {
        Keep,
        Negate,
        Absolute
    };

    Formula formula = Formula::Pearson;
    SignRule signRule = SignRule::Absolute;

    /// 0 if the formula's denominator is. Otherwise the flag, if there is one, tells whether the correlation was
    /// positive before the sign rule. Throws EError_VectorSizeMismatch.
    float Measure(std::span<const float> first, std::span<const float> second, bool* reliable = nullptr) const;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
