#include "finding/internal/SearchRanges.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"

#include <cmath>
#include <string>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

PoseSteps PoseSteps::Covering(float bias, float tolerance, float stepUnit, int level)
{
    constexpr float kMaxSteps = 1 << 24;
    const float finestSteps = 2 * std::abs(tolerance) / stepUnit, reduction = static_cast<float>(1 << level);
    // A range is a setting, whatever memory is left: one that no float can count in steps is too wide to search.
    if (!(finestSteps < kMaxSteps))
        throw EException(EError_TooManyFindPoses, "A range of " + std::to_string(2 * std::abs(tolerance)) +
                                                      " is too wide to search in steps of " + std::to_string(stepUnit) +
                                                      " - Narrow the angle or scale tolerance");

    const int count = 2 * Math::CeilToInt((1 + finestSteps / reduction) / 2) - 1;
    const float step = stepUnit * reduction;
    const int stepsBelow = count / 2; // the count is odd: as many steps above the bias as below
    return {count, bias - step * static_cast<float>(stepsBelow), step};
}

float ComputeStepUnit(int width, int height)
{
    // The denominator is 12 times the mean distance of a rectangle's points from its centre.
    const auto w = static_cast<float>(width), h = static_cast<float>(height), diagonal = std::sqrt(w * w + h * h);
    return 12 / (w * w / h * std::log((diagonal + h) / w) + h * h / w * std::log((diagonal + w) / h) + 2 * diagonal);
}

int ReductionsFromStrength(float strength, int maxReductions)
{
    return std::max(RoundToNearest(strength * static_cast<float>(maxReductions)), 1);
}

float StrengthFromReductions(int reductions, int maxReductions)
{
    return maxReductions == 0 ? 0.5f : static_cast<float>(reductions) / static_cast<float>(maxReductions);
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals
