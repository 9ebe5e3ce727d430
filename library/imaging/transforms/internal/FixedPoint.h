#pragma once

#include "core/engine/Checks.h"

#include <cmath>

/// Positions with 16 fractional bits, held in 64 bits. The limits on steps and origins make sure that no origin plus
/// steps across an image overflows.
namespace Veltrane::Ambrix::FixedPoint
{

constexpr int kFractionBits = 16;
constexpr int64_t kOne = int64_t{1} << kFractionBits;
constexpr int64_t kHalf = kOne / 2;

constexpr float kStepLimit = 0x1p15f;
constexpr float kOriginLimit = 0x1p44f;

/// Truncates towards zero. Throws the error unless the magnitude is below the limit, which that of NaN is not.
inline int64_t FromFloat(float value, float limit, EError error)
{
    Check(std::abs(value) < limit, error);
    return static_cast<int64_t>(value * kOne);
}

} // namespace Veltrane::Ambrix::FixedPoint
