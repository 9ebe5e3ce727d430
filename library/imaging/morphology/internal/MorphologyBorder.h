#pragma once

#include "imaging/morphology/internal/ExtremeFilter.h"

namespace Veltrane::Ambrix::PixelHandling
{

enum class MorphologyOperation
{
    Dilation,
    Erosion,
    Opening,
    Closing,
    WhiteTopHat,
    BlackTopHat,
    Gradient
};

/// One morphological operation on BW8 or C24 ROIs. It takes the pixels around the source from its image.
class MorphologyBorder
{
public:
    /// Throws EError_EmptyMorphologicalKernel, or EError_NotImplemented for a mode other than Zero and Replicate.
    MorphologyBorder(MorphologyOperation operation, const Math::MorphologyKernel& kernel,
                     BorderMode mode = BorderMode::Replicate);

    /// The ROIs are not empty and may share pixels. Throws as CheckedViews does.
    void Apply(const EBaseROI& destination, const EBaseROI& source) const;

private:
    void Run(const Neighbourhood& around, const PixelView& source, const PixelView& destination) const;
    void RunTwice(Extreme first, const Neighbourhood& around, const PixelView& destination) const;

    MorphologyOperation m_operation;
    ExtremeFilter m_filter;
    bool m_isIdentity;
    BorderMode m_mode;
    std::optional<uint8_t> m_outside;
};

} // namespace Veltrane::Ambrix::PixelHandling
