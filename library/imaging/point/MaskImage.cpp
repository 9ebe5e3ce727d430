#include "imaging/point/MaskImage.h"

#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"

namespace Veltrane::Ambrix
{

void MaskImage::Apply(EROIBW8* target, const EROIBW8* mask) const
{
    if (!HasPixelsToWrite(target, mask))
        return;
    MapRows(mask, target, [this](const uint8_t* maskRow, uint8_t* targetRow, int width) {
        IPPEngine::MaskRow(maskRow, targetRow, width, m_value.Value, m_mode == Mode::WhereZero);
    });
}

} // namespace Veltrane::Ambrix
