#pragma once

#include "core/EImage.h"

namespace Veltrane::Ambrix
{

/// Paints one grey level through a mask.
class MaskImage
{
public:
    /// Which pixels of the mask let the level through.
    enum class Mode
    {
        WhereNotZero = 0,
        WhereZero = 1
    };

    /// The grey level to paint. A mode that names none throws EError_Parameter2OutOfRange.
    MaskImage(EBW8 value, Mode mode);

    /// An empty target is left alone. Throws EError_NullPointer, EError_ImageProcessingFailed for a mask of another
    /// size, EError_NoImageMemory or EError_RoiOutsideImage.
    void Apply(EROIBW8* target, const EROIBW8* mask) const;

private:
    EBW8 m_value;
    Mode m_mode;
};

} // namespace Veltrane::Ambrix
