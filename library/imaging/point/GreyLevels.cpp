#include "imaging/point/GreyLevels.h"

#include "core/Rounding.h"
#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"
#include "imaging/statistics/Histogram.h"

#include <algorithm>

#include <cmath>

namespace Veltrane::Ambrix
{

void ApplyGreyLut(const EROIBW8* source, EROIBW8* destination, const GreyLut& table)
{
    CheckedViews(source, destination);
    MapRows(source, destination, [&](const uint8_t* input, uint8_t* output, int width) {
        IPPEngine::LookUpRow(input, output, width, table.data());
    });
}

void ZarnImage::GainOffset(const EROIBW8* source, EROIBW8* destination, float gain, float offset)
{
    Check(std::isfinite(gain), EError_Parameter3OutOfRange);
    Check(std::isfinite(offset), EError_Parameter4OutOfRange);
    GreyLut table;
    for (int level = 0; level < kGreyLevels; ++level)
        table[level] = SaturateToByte(RoundToNearest(offset + gain * static_cast<float>(level)));
    ApplyGreyLut(source, destination, table);
}

void ZarnImage::Equalize(const EROIBW8* source, EROIBW8* destination)
{
    EBWHistogramVector histogram;
    Histogram(source, &histogram);
    const int64_t total = std::max<int64_t>(int64_t{source->GetWidth()} * source->GetHeight(), 1);

    GreyLut table;
    int64_t darker = 0;
    for (int level = 0; level < kGreyLevels; ++level)
    {
        table[level] = static_cast<uint8_t>(255 * darker / total);
        darker += histogram[level];
    }
    ApplyGreyLut(source, destination, table);
}

} // namespace Veltrane::Ambrix
