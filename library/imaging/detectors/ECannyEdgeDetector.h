#pragma once

#include "core/EImage.h"

#include <memory>

namespace Veltrane::Ambrix
{

/// What the thresholds of ECannyEdgeDetector are measured in.
enum ECannyThresholdingMode : int
{
    ECannyThresholdingMode_Relative = 0, ///< Fractions of the strongest gradient component in the image.
    ECannyThresholdingMode_Absolute = 1  ///< Magnitudes |gx| + |gy| of the Sobel sums, 0 to 2040.
};

/// Finds edges one pixel thick: the ridges of the gradient that rise above the high threshold somewhere, as far as they
/// stay above the low one. The work images are kept from one run to the next.
class ECannyEdgeDetector
{
public:
    ECannyEdgeDetector();
    ~ECannyEdgeDetector();

    /// The standard deviation, in pixels, of the Gaussian that smooths the source; 0 for none.
    float GetSmoothingScale() const { return m_smoothingScale; }

    /// The thresholds, in the unit of the mode; relative ones are 0.02 and 0.2 by default.
    ECannyThresholdingMode GetThresholdingMode() const { return m_thresholdingMode; }
    float GetLowThreshold() const { return m_lowThreshold; }
    float GetHighThreshold() const { return m_highThreshold; }

    /// @name A negative value, or one that is not finite, throws EError_Parameter1OutOfRange
    /// @{
    void SetSmoothingScale(float scale);
    void SetLowThreshold(float threshold);
    void SetHighThreshold(float threshold);
    /// @}

    /// Relative by default. The thresholds keep their values. Any number is stored; Apply refuses one that names no
    /// mode.
    void SetThresholdingMode(ECannyThresholdingMode mode) { m_thresholdingMode = mode; }

    /// Edge pixels become 255 and all others 0. Around a ROI the real pixels of its image are read. The destination
    /// may share pixels with the source.
    ///
    /// Throws EError_ParametersOutOfRange for an unknown thresholding mode, thresholds that are crossed or a relative
    /// one above 1, then EError_ImageSizeMismatch, EError_NoImageMemory or EError_RoiOutsideImage.
    void Apply(const EROIBW8& source, EROIBW8& destination);

    /// Tells its listener when the detector is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    struct Stages;

    float m_smoothingScale = 0;
    ECannyThresholdingMode m_thresholdingMode = ECannyThresholdingMode_Relative;
    float m_lowThreshold = 0.02f;
    float m_highThreshold = 0.2f;
    std::unique_ptr<Stages> m_stages;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
