#pragma once

#include "core/EImage.h"

namespace Veltrane::Ambrix
{

/// Paints one grey level through a mask.
class MaskImage
{
public:
    enum class Mode
    {
        WhereNotZero = 0,
        WhereZero = 1
    };

    MaskImage(EBW8 value, Mode mode) : m_value(value), m_mode(mode) {}

    /// An empty target is left alone. A mask of another size throws EError_ImageProcessingFailed.
    void Apply(EROIBW8* target, const EROIBW8* mask) const;

private:
    EBW8 m_value;
    Mode m_mode;
};

} // namespace Veltrane::Ambrix
