#include "matrixcode/internal/hypotheses/ProfileCorrelation.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

float ProfileCorrelation::Measure(std::span<const float> first, std::span<const float> second, bool* reliable) const
{
    Check(first.size() == second.size(), EError_VectorSizeMismatch);
    double sumX = 0, sumY = 0, xx = 0, yy = 0, xy = 0;
    for (size_t i = 0; i < first.size(); ++i)
    {
        const double x = first[i], y = second[i];
        sumX += x, sumY += y, xx += x * x, yy += y * y, xy += x * y;
    }

    if (formula == Formula::CentredDice || formula == Formula::Pearson)
    {
        const auto count = static_cast<double>(first.size());
        xx = std::max(0.0, count * xx - sumX * sumX);
        yy = std::max(0.0, count * yy - sumY * sumY);
        xy = count * xy - sumX * sumY;
    }
    const bool isDice = formula == Formula::Dice || formula == Formula::CentredDice;
    const double denominator = isDice ? (xx + yy) / 2 : std::sqrt(xx) * std::sqrt(yy);
    if (denominator < DBL_EPSILON)
        return 0;

    const auto correlation = static_cast<float>(xy / denominator);
    if (reliable)
        *reliable = correlation >= DBL_EPSILON;
    if (signRule == SignRule::Absolute)
        return std::abs(correlation);
    return std::max(0.f, signRule == SignRule::Negate ? -correlation : correlation);
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
