#include "finding/internal/regions/RegionScorer.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// The weighted agreement of the regions of a class, in squared contrasts: each has 1 from a contrast beyond the mean
/// of the other class on, and falls along a parabola to -1 at that mean. `side` is 1 for bright and -1 for dark.
float SumAgreement(const RegionClass& regions, const std::vector<float>& means, float otherMean, float side,
                   float contrast)
{
    const float full = contrast * contrast;
    float sum = 0;
    for (size_t index = 0; index < means.size(); ++index)
    {
        const float beyond = side * (means[index] - otherMean), shortfall = std::max(contrast - beyond, 0.0f);
        sum += (beyond < 0 ? -full : full - 2 * shortfall * shortfall) * regions.Regions[index].Weight;
    }
    return sum / full;
}

/// 1 if all regions have the mean of their class, and -1 if all differ from it by as much as can count.
float Consistency(const RegionClass& regions, const std::vector<float>& means, float classMean, float contrast)
{
    constexpr float kLargestCost = 0.25f;
    const float costPerSquare = regions.Strictness / (contrast * contrast);
    float cost = 0;
    for (size_t index = 0; index < means.size(); ++index)
    {
        const float difference = means[index] - classMean;
        cost += regions.Regions[index].Weight * std::min(difference * difference * costPerSquare, kLargestCost);
    }
    return 1 - 2 * cost / (kLargestCost * regions.WeightSum);
}

} // namespace

RegionScorer::RegionScorer(const FinderModel& model, int level, const EROIBW8& image)
    : m_model(model), m_level(model.RegionLevels[level]), m_image(image), m_pixels(image),
      m_hasGauges(level == 0 && !model.Outline.TransitionGauges.empty())
{
}

float RegionScorer::RegionContrast(int x, int y)
{
    const RegionClass &dark = m_level.Dark, &bright = m_level.Bright;
    if (!Positions(0).Contains(x, y) || dark.WeightSum <= 0 || bright.WeightSum <= 0 || bright.LearntMean <= 0)
        return 0;
    m_dark.mean = dark.MeasureMeans(m_pixels, x, y, m_dark.regionMeans);
    m_bright.mean = bright.MeasureMeans(m_pixels, x, y, m_bright.regionMeans);

    // As far as only the dark side has changed, the bright side and the learnt ratio predict the contrast.
    const float darkChange = std::abs(m_dark.mean - dark.LearntMean),
                brightChange = std::abs(m_bright.mean - bright.LearntMean);
    const float predicted = darkChange / (darkChange + brightChange + 1);
    return (m_bright.mean - m_dark.mean) * (1 - predicted) +
           m_bright.mean * predicted * m_level.LearntContrast() / bright.LearntMean;
}

RegionDetails RegionScorer::MeasureDetails(int x, int y)
{
    const RegionClass &dark = m_level.Dark, &bright = m_level.Bright;
    RegionDetails details;
    const float contrast = details.contrast = RegionContrast(x, y);
    if (contrast * contrast < FLT_MIN)
        return details;

    const float agreement = SumAgreement(bright, m_bright.regionMeans, m_dark.mean, 1, contrast) +
                            SumAgreement(dark, m_dark.regionMeans, m_bright.mean, -1, contrast);
    details.contrastAgreement = 2 * agreement / (dark.WeightSum + bright.WeightSum) - 1;
    if (details.contrastAgreement >= 0)
        details.consistency = 0.25f * Consistency(bright, m_bright.regionMeans, m_bright.mean, contrast) +
                              0.75f * Consistency(dark, m_dark.regionMeans, m_dark.mean, contrast);
    return details;
}

float RegionScorer::RegionScore(int x, int y)
{
    const auto [contrast, agreement, consistency] = MeasureDetails(x, y);
    if (agreement < 0 || consistency < 0)
        return -1;
    if (!m_hasGauges)
        return (consistency + agreement) / 2;

    const EPoint position(static_cast<float>(x), static_cast<float>(y));
    const float transitions = m_model.Outline.ScoreTransitions(m_image, position, GaugeThresholds(contrast));
    return (transitions + consistency * m_model.RegionGaugeWeight + agreement) / (m_model.RegionGaugeWeight + 2);
}

GaugeLevels RegionScorer::GaugeThresholds(float contrast) const
{
    return {TruncateToInt(std::max(contrast, 0.25f * m_level.LearntContrast()) / 1.5f),
            TruncateToInt(contrast / (3 * static_cast<float>(std::max(m_model.Outline.Thickness, 1))))};
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals
