#include "imaging/color/Bayer.h"

#include "imaging/color/EColorLookup.h"
#include "imaging/color/engine/ColorRows.h"
#include "imaging/point/engine/PointOperands.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

using IPPEngine::MirrorInMosaic;

constexpr int kGreen = 1;

/// Where the colours lie in a ROI of a mosaic.
class Phase
{
public:
    Phase(const EBaseROI* mosaic, bool evenColumn, bool evenRow)
        : m_redColumn((CheckNotNull(mosaic).GetTotalOrgX() & 1) ^ !evenColumn),
          m_redRow((mosaic->GetTotalOrgY() & 1) ^ !evenRow)
    {
    }

    /// The first column and row with red samples: 0 or 1.
    int RedColumn() const { return m_redColumn; }
    int RedRow() const { return m_redRow; }

    /// Green lies one step from red, and blue two.
    int ComponentAt(int x, int y) const { return ((x & 1) ^ m_redColumn) + ((y & 1) ^ m_redRow); }

private:
    int m_redColumn;
    int m_redRow;
};

void Interpolate(const PixelView& mosaic, const PixelView& output, const Phase& phase, bool improved)
{
    for (int y = 0; y < output.RowCount(); ++y)
    {
        const IPPEngine::MosaicRow row{.above = mosaic.Row(MirrorInMosaic(y - 1, mosaic.height)),
                                       .levels = mosaic.Row(y),
                                       .below = mosaic.Row(MirrorInMosaic(y + 1, mosaic.height)),
                                       .width = mosaic.width,
                                       .holdsRed = y % 2 == phase.RedRow(),
                                       .startsWithGreen = phase.ComponentAt(0, y) == kGreen};
        IPPEngine::DemosaicRow(row, output.Row(y), improved);
    }
}

void ShareCells(const PixelView& mosaic, const PixelView& output, const Phase& phase)
{
    for (int y = 0; y < output.RowCount(); y += 2)
    {
        const uint8_t* redRow = mosaic.Row(MirrorInMosaic(y + phase.RedRow(), mosaic.height));
        const uint8_t* blueRow = mosaic.Row(MirrorInMosaic(y + 1 - phase.RedRow(), mosaic.height));
        EC24* pixels = output.Row<EC24>(y);
        for (int x = 0; x < mosaic.width; x += 2)
        {
            const int red = MirrorInMosaic(x + phase.RedColumn(), mosaic.width);
            const int blue = MirrorInMosaic(x + 1 - phase.RedColumn(), mosaic.width);
            const EC24 color(redRow[red], (redRow[blue] + blueRow[red] + 1) / 2, blueRow[blue]);
            pixels[x] = color;
            pixels[std::min(x + 1, mosaic.width - 1)] = color;
        }
        if (y + 1 < output.height)
            std::copy_n(pixels, output.width, output.Row<EC24>(y + 1));
    }
}

} // namespace

void ZarnColor::BayerToC24(const EROIBW8* source, EROIC24* destination, bool evenColumn, bool evenRow, bool interpolate,
                           bool improved)
{
    const Phase phase(source, evenColumn, evenRow);
    CheckOperands({source, destination});
    if (interpolate)
        Interpolate(PixelView(*source), PixelView(*destination), phase, improved);
    else
        ShareCells(PixelView(*source), PixelView(*destination), phase);
    destination->SetColorSystem(EColorSystem_Rgb);
}

void ZarnColor::C24ToBayer(const EROIC24* source, EROIBW8* destination, bool evenColumn, bool evenRow)
{
    const Phase phase(destination, evenColumn, evenRow);
    MapRows(source, destination, [phase, y = 0](const uint8_t* input, uint8_t* output, int width) mutable {
        for (int first : {0, 1})
        {
            const uint8_t* samples = input + IPPEngine::ByteOfComponent(phase.ComponentAt(first, y));
            for (int x = first; x < width; x += 2)
                output[x] = samples[IPPEngine::kComponents * x];
        }
        ++y;
    });
}

void ZarnColor::TransformBayer(const EROIBW8* source, EROIBW8* destination, const EColorLookup* lookup, bool evenColumn,
                               bool evenRow)
{
    const Phase phase(source, evenColumn, evenRow);
    CheckOperands({source, destination});
    const EColorLookup::ComponentTables& tables = CheckNotNull(lookup).GetComponentTables();
    MapRows(source, destination, [&, y = 0](const uint8_t* input, uint8_t* output, int width) mutable {
        for (int first : {0, 1})
        {
            const GreyLut& table = tables[phase.ComponentAt(first, y)];
            for (int x = first; x < width; x += 2)
                output[x] = table[input[x]];
        }
        ++y;
    });
}

} // namespace Veltrane::Ambrix
