#include "blob/coded/ECodedElement.h"
#include "blob/coded/ELayer.h"
#include "core/engine/Checks.h"
#include "imaging/statistics/engine/BlockStatistics.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

/// Calls visit(run, pixels) for each run of an element.
template <class Visit>
void ForEachSegment(const ECodedElement& element, const EROIBW8& image, Visit visit)
{
    const ELayer& layer = *element.GetLayer();
    Check(layer.GetXOrigin() >= 0 && layer.GetXOrigin() + layer.GetWidth() <= image.GetWidth() &&
              layer.GetYOrigin() >= 0 && layer.GetYOrigin() + layer.GetHeight() <= image.GetHeight(),
          EError_ImageSizeMismatch);

    const PixelView view = CheckedView(&image);
    for (const ERun& run : element.Runs())
        visit(run, view.Part(run.start, run.row, run.Length(), 1));
}

/// The sum of level x (column + 0.5) along one row.
double WeightedRowMoment(const PixelView& row)
{
    uint64_t twiceMoment = 0;
    for (int x = 0; x < row.width; ++x)
    {
        // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): the rows are parts of a checked view, which has pixels
        twiceMoment += row.pixels[x] * (uint64_t{2} * x + 1);
    }
    return static_cast<double>(twiceMoment) / 2;
}

} // namespace

uint8_t ECodedElement::PixelMin(const EROIBW8& image) const
{
    uint8_t minimum = 255;
    ForEachSegment(*this, image, [&](const ERun&, const PixelView& pixels) {
        minimum = std::min(minimum, IPPEngine::MinBW8(pixels));
    });
    return minimum;
}

uint8_t ECodedElement::PixelMax(const EROIBW8& image) const
{
    uint8_t maximum = 0;
    ForEachSegment(*this, image, [&](const ERun&, const PixelView& pixels) {
        maximum = std::max(maximum, IPPEngine::MaxBW8(pixels));
    });
    return maximum;
}

float ECodedElement::PixelGrayAverage(const EROIBW8& image) const
{
    uint64_t sum = 0;
    ForEachSegment(*this, image, [&](const ERun&, const PixelView& pixels) { sum += IPPEngine::SumBW8(pixels); });
    return static_cast<float>(static_cast<double>(sum) / Area());
}

float ECodedElement::PixelGrayVariance(const EROIBW8& image) const
{
    uint64_t sum = 0, squares = 0;
    ForEachSegment(*this, image, [&](const ERun&, const PixelView& pixels) {
        sum += IPPEngine::SumBW8(pixels);
        squares += IPPEngine::SumOfProductsBW8(pixels, pixels);
    });
    const double mean = static_cast<double>(sum) / Area();
    return static_cast<float>(std::max(static_cast<double>(squares) / Area() - mean * mean, 0.0));
}

EPoint ECodedElement::WeightedGravityCenter(const EROIBW8& image) const
{
    double total = 0, sumX = 0, sumY = 0;
    ForEachSegment(*this, image, [&](const ERun& run, const PixelView& pixels) {
        const auto weight = static_cast<double>(IPPEngine::SumBW8(pixels));
        total += weight;
        sumX += weight * run.start + WeightedRowMoment(pixels);
        sumY += weight * (run.row + 0.5);
    });
    return total > 0 ? EPoint(static_cast<float>(sumX / total), static_cast<float>(sumY / total)) : GetGravityCenter();
}

} // namespace Veltrane::Ambrix
