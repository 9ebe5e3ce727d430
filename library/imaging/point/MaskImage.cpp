#include "imaging/point/MaskImage.h"

#include "core/engine/Checks.h"

#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"

namespace Veltrane::Ambrix
{

MaskImage::MaskImage(EBW8 value, Mode mode) : m_value(value), m_mode(mode)
{
    Check(mode == Mode::WhereNotZero || mode == Mode::WhereZero, EError_Parameter2OutOfRange);
}

void MaskImage::Apply(EROIBW8* target, const EROIBW8* mask) const
{
    if (!HasPixelsToWrite(target, mask))
        return;
    MapRows(mask, target, [this](const uint8_t* maskRow, uint8_t* targetRow, int width) {
        IPPEngine::MaskRow(maskRow, targetRow, width, m_value.Value, m_mode == Mode::WhereZero);
    });
}

} // namespace Veltrane::Ambrix
