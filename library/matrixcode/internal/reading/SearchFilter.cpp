#include "matrixcode/internal/reading/SearchFilter.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

int GreySumAlong(const PixelView& image, const Segment& line, int count)
{
    const Point step = (line.to - line.from) / static_cast<float>(count - 1);
    int sum = 0;
    for (int index = 0; index < count; ++index)
        sum += GreyUnder(image, line.from + step * static_cast<float>(index));
    return sum;
}

/// Compares the solid bars with the quiet zone one module outside them.
EMatrixCodeContrastMode MeasureContrast(const PixelView& image, const DecodedSymbol& symbol)
{
    const Quad& corners = symbol.corners;
    const int columns = symbol.grid.Columns(), rows = symbol.grid.Rows();
    const Point left = corners[0] - corners[1], down = corners[2] - corners[1], finder = corners[2] + left;
    const auto overQuietZone = [&](const Segment& bar, int count, Point outward) {
        return GreySumAlong(image, bar, count) - GreySumAlong(image, bar.Moved(outward), count);
    };
    return ContrastOf(overQuietZone({corners[0], finder}, rows, left / static_cast<float>(columns - 1)) +
                          overQuietZone({corners[2], finder}, columns, down / static_cast<float>(rows - 1)) >=
                      0);
}

} // namespace

Attempt FilterBySearchParams(Attempt symbol, Preparation preparation, const ReadContext& context)
{
    if (!symbol)
        return symbol;
    if (preparation == Preparation::InvertedBinary)
        symbol->contrast = Opposite(symbol->contrast);
    else if (preparation == Preparation::GreyBand) // The band may have been that of the ink or of the background.
        symbol->contrast = MeasureContrast(PixelView(context.roi), *symbol);

    const MatrixCodeSearchParams& params = context.params;
    const bool isAllowed = params.Families.Contains(symbol->family) && params.LogicalSizes.Contains(symbol->size) &&
                           params.Flippings.Contains(symbol->flipping) && params.Contrasts.Contains(symbol->contrast);
    return isAllowed ? symbol : std::nullopt;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
