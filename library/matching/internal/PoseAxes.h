#pragma once

#include "matching/EMatcher.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnMatch
{

/// The samples first, first + step ... of a range. If the range reaches 0, one of them is 0.
struct StepGrid
{
    float first = 0;
    int count = 1;
};

StepGrid MatchStepGrid(float minimum, float maximum, float step);

/// A member of the pose that is searched, besides x and y.
struct PoseAxis
{
    float EMatchPosition::*member;
    float minimum;
    float maximum;
    float step;
    float period = 0; ///< A turn, for angles that go all the way round: their two bounds are one pose, not an end.
    StepGrid grid = MatchStepGrid(minimum, maximum, step);

    /// The isotropic scale takes the other two along.
    void Set(EMatchPosition& position, float value) const;

    /// A sample on a bound may miss it by a rounding error.
    bool Allows(float value) const
    {
        return period > 0 || (value >= minimum - step / 1024 && value <= maximum + step / 1024);
    }
};

/// In the current unit.
float FullTurn();

/// Each level doubles the steps.
EMatcher::PatternSteps StepsOfLevel(EMatcher::PatternSteps steps, int level);

/// Those of the angle and the scales that the settings leave free, in that order.
std::vector<PoseAxis> FreeAxes(const EMatcherSettings& settings, const EMatcher::PatternSteps& steps);

} // namespace Veltrane::Ambrix::ZarnMatch
