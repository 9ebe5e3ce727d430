#pragma once

#include "imaging/filters/Kernel1D.h"
#include "imaging/filters/internal/BorderFill.h"

#include <vector>

// The filters from which the detectors are made. Around a ROI they read the real pixels of its image, and make up only
// those beyond it. BW16 pixels are signed here, and BW32 pixels are floats.
//
// Apply does nothing with an empty destination. It throws as CheckedViews does, or EError_NotImplemented for a border
// mode other than Zero and Replicate; floats also have Wrap, and Mirror where the source has no neighbours.

namespace Veltrane::Ambrix::PixelHandling
{

/// Correlates the rows with one kernel, then the columns with another. Integer pixels use the kernels' integer forms;
/// after each pass they are rounded, halves to the even neighbour, and saturated.
class SeparableFilterStage
{
public:
    SeparableFilterStage(const Math::Kernel1D& xKernel, const Math::Kernel1D& yKernel,
                         BorderMode mode = BorderMode::Replicate);

    /// The ROIs have one type, BW8, BW16 or BW32. The destination is the source itself or lies apart.
    void Apply(const EBaseROI& destination, const EBaseROI& source) const;

private:
    struct Weights
    {
        std::vector<float> x, y;
    };

    void Filter(const Neighbourhood& source, const PixelView& destination, std::optional<uint8_t> outside) const;

    Weights m_floatWeights;
    Weights m_integerWeights; ///< Divided by their scale.
    KernelBounds m_margins;
    BorderMode m_mode;
};

/// The stage that smooths by a Gaussian of that many pixels. Throws as Math::GaussianKernel does.
SeparableFilterStage GaussianStage(float sigma);

enum class DerivativeType
{
    LeftMinusRight,
    RightMinusLeft,
    TopMinusBottom,
    BottomMinusTop
};

/// The 3 x 3 Sobel sum, saturated to 16 bits.
class DerivativeStage
{
public:
    explicit DerivativeStage(DerivativeType type, BorderMode mode = BorderMode::Replicate) : m_type(type), m_mode(mode)
    {
    }

    /// From BW8 or BW16 to BW16.
    void Apply(const EBaseROI& destination, const EBaseROI& source) const;

private:
    DerivativeType m_type;
    BorderMode m_mode;
};

} // namespace Veltrane::Ambrix::PixelHandling
