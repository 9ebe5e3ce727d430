#pragma once

#include "core/EImage.h"
#include "imaging/detectors/EHarrisInterestPoints.h"

#include <memory>

namespace Veltrane::Ambrix
{

/// What the threshold of EHarrisCornerDetector is measured in.
enum EHarrisThresholdingMode : int
{
    EHarrisThresholdingMode_Relative = 0, ///< A fraction of the greatest cornerness in the image.
    EHarrisThresholdingMode_Absolute = 1  ///< The cornerness itself, of the gradients as they are used.
};

/// Finds corners: the strict local maxima of det - 0.04 trace² of the structure tensor that lie above a threshold.
/// The work images are kept from one run to the next.
class EHarrisCornerDetector
{
public:
    EHarrisCornerDetector();
    ~EHarrisCornerDetector();

    /// The standard deviation, in pixels, of the Gaussian that smooths the products of the gradients.
    float GetIntegrationScale() const { return m_integrationScale; }

    /// That of the Gaussian that smooths the source.
    float GetDerivationScale() const { return m_derivationScale; }

    /// In the unit of the mode; 0.01 of the greatest by default.
    float GetThreshold() const { return m_threshold; }

    /// @name A value that is not above 0, or not finite, throws EError_Parameter1OutOfRange
    /// @{

    /// Also sets the derivation scale, to 0.7 times as much.
    void SetIntegrationScale(float scale);
    void SetDerivationScale(float scale);
    void SetThreshold(float threshold);
    /// @}

    /// Relative by default. The threshold keeps its value. Any number is stored; Apply refuses one that names no mode.
    EHarrisThresholdingMode GetThresholdingMode() const { return m_thresholdingMode; }
    void SetThresholdingMode(EHarrisThresholdingMode mode) { m_thresholdingMode = mode; }

    /// Whether the gradients are divided by their strongest component, which frees the cornerness from the contrast.
    bool GetGradientNormalizationEnabled() const { return m_gradientNormalization; }
    void SetGradientNormalizationEnabled(bool enabled) { m_gradientNormalization = enabled; }

    /// Without it, corners lie at the centres of pixels.
    bool GetSubpixelPrecision() const { return m_subpixelPrecision; }
    void SetSubpixelPrecision(bool enabled) { m_subpixelPrecision = enabled; }

    /// Replaces the points. Only the source's own pixels are read; one smaller than 3 x 3 has no corners.
    ///
    /// Throws EError_ParametersOutOfRange for an unknown thresholding mode or a relative threshold above 1,
    /// EError_NoImageAncestor,
    /// EError_NoImageMemory or EError_RoiOutsideImage.
    void Apply(const EROIBW8& source, EHarrisInterestPoints& points);

    /// Tells its listener when the detector is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    struct Stages;

    bool m_subpixelPrecision = true;
    float m_integrationScale = 1;
    float m_derivationScale = 0.7f;
    EHarrisThresholdingMode m_thresholdingMode = EHarrisThresholdingMode_Relative;
    bool m_gradientNormalization = true;
    float m_threshold = 0.01f;
    std::unique_ptr<Stages> m_stages;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
