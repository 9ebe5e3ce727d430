#include "matching/internal/PoseAxes.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Veltrane::Ambrix::ZarnMatch
{

StepGrid MatchStepGrid(float minimum, float maximum, float step)
{
    constexpr float kMostSteps = 1 << 30;
    const float steps = std::abs(maximum - minimum) / step;
    if (!(steps < kMostSteps))
        return {minimum, 1};
    if ((minimum < 0) == (maximum < 0) && (minimum > 0) == (maximum > 0))
        return {minimum, FloorToInt(steps) + 1};

    const int below = std::max(FloorToInt(-minimum / step), 0), above = std::max(FloorToInt(maximum / step), 0);
    return {float(-below) * step, below + above + 1};
}

void PoseAxis::Set(EMatchPosition& position, float value) const
{
    if (period > 0 && (value < minimum || value > maximum))
        value -= period * std::floor((value - minimum) / period);
    position.*member = value;
    if (member == &EMatchPosition::Scale)
        position.ScaleX = position.ScaleY = value;
}

float FullTurn()
{
    return Zarn::FromRadians(2 * std::numbers::pi_v<float>);
}

EMatcher::PatternSteps StepsOfLevel(EMatcher::PatternSteps steps, int level)
{
    for (float* step : {&steps.angle, &steps.scaleX, &steps.scaleY, &steps.scale})
        *step = std::ldexp(*step, level);
    return steps;
}

std::vector<PoseAxis> FreeAxes(const EMatcherSettings& settings, const EMatcher::PatternSteps& steps)
{
    std::vector<PoseAxis> axes;
    axes.reserve(3);
    if (settings.minAngle != 0 || settings.maxAngle != 0)
    {
        const bool goesRound = settings.maxAngle - settings.minAngle >= 0.9999f * FullTurn();
        axes.push_back(
            {&EMatchPosition::Angle, settings.minAngle, settings.maxAngle, steps.angle, goesRound ? FullTurn() : 0});
    }

    const bool scalesX = settings.minScaleX != 1 || settings.maxScaleX != 1;
    if (scalesX && settings.isotropicScale)
    {
        axes.push_back({&EMatchPosition::Scale, settings.minScaleX, settings.maxScaleX, steps.scale});
        return axes;
    }
    if (scalesX)
        axes.push_back({&EMatchPosition::ScaleX, settings.minScaleX, settings.maxScaleX, steps.scaleX});
    if (settings.minScaleY != 1 || settings.maxScaleY != 1)
        axes.push_back({&EMatchPosition::ScaleY, settings.minScaleY, settings.maxScaleY, steps.scaleY});
    return axes;
}

} // namespace Veltrane::Ambrix::ZarnMatch
