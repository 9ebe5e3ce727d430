#include "imaging/detectors/ECannyEdgeDetector.h"

#include "core/engine/Checks.h"
#include "imaging/detectors/engine/EdgeStage.h"
#include "imaging/detectors/engine/Gradients.h"

#include <cmath>
#include <string>

namespace Veltrane::Ambrix
{

struct ECannyEdgeDetector::Stages
{
    std::optional<PixelHandling::SeparableFilterStage> smoothing;
    EImageBW8 smoothed;
    Gradients gradients;
    EdgeStage edges;

    const EROIBW8& Smooth(const EROIBW8& source)
    {
        if (!smoothing)
            return source;
        smoothed.SetSize(&source);
        smoothing->Apply(smoothed, source);
        return smoothed;
    }
};

ECannyEdgeDetector::ECannyEdgeDetector() : m_stages(std::make_unique<Stages>()) {}

ECannyEdgeDetector::~ECannyEdgeDetector() = default;

void ECannyEdgeDetector::SetSmoothingScale(float scale)
{
    if (scale == 0)
        m_stages->smoothing.reset();
    else
        m_stages->smoothing = PixelHandling::GaussianStage(scale);
    m_smoothingScale = scale;
}

void ECannyEdgeDetector::SetLowThreshold(float threshold)
{
    Check(threshold >= 0 && std::isfinite(threshold), EError_Parameter1OutOfRange);
    m_lowThreshold = threshold;
}

void ECannyEdgeDetector::SetHighThreshold(float threshold)
{
    Check(threshold >= 0 && std::isfinite(threshold), EError_Parameter1OutOfRange);
    m_highThreshold = threshold;
}

void ECannyEdgeDetector::Apply(const EROIBW8& source, EROIBW8& destination)
{
    // The setter stores any mode; one that names none would be taken as absolute.
    if (m_thresholdingMode != ECannyThresholdingMode_Relative && m_thresholdingMode != ECannyThresholdingMode_Absolute)
        throw EException(EError_ParametersOutOfRange, "Unknown thresholding mode " +
                                                          std::to_string(m_thresholdingMode) +
                                                          " - Use SetThresholdingMode with an ECannyThresholdingMode");
    const bool isRelative = m_thresholdingMode == ECannyThresholdingMode_Relative;
    Check(m_lowThreshold <= m_highThreshold && (!isRelative || m_highThreshold <= 1), EError_ParametersOutOfRange);
    source.CheckSameSize(&destination);
    if (source.IsEmpty())
        return;
    const PixelView result = CheckedViews(&source, &destination)[1];

    Gradients& gradients = m_stages->gradients;
    gradients.Compute(m_stages->Smooth(source), PixelHandling::DerivativeType::RightMinusLeft);
    const float unit = isRelative ? static_cast<float>(gradients.Strongest()) : 1;
    m_stages->edges.Apply(PixelView(gradients.x), PixelView(gradients.y), m_lowThreshold * unit, m_highThreshold * unit,
                          result);
}

} // namespace Veltrane::Ambrix
