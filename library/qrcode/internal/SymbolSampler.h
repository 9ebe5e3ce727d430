#pragma once

#include "core/EImage.h"
#include "core/drawing/DeviceGeometry.h"
#include "qrcode/internal/SymbolGeometry.h"
#include "qrcode/internal/decoder/SymbolFormat.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

struct SampledModules
{
    Grid2D<bool> moduleBits;  ///< True for a module of the colour of the finder patterns' cores.
    Grid2D<float> confidence; ///< From 0 at the threshold to 1 at the level of a finder pattern's modules, or beyond.
};

/// Modules with the readings of their format information, as ReadFormatInformation gives them, and how many bits
/// those corrected.
struct FormattedModules
{
    SampledModules modules;
    std::vector<SymbolFormat> formats;
    int formatCorrections = 0;
};

/// Turns the grey levels of a located symbol into modules.
class SymbolSampler
{
public:
    /// The ROI must have a top image. Only its pixels inside that image are read.
    SymbolSampler(const EROIBW8& roi, float cellConfidenceThreshold);

    /// The threshold follows the levels of the three finder patterns across the symbol. A module whose confidence stays
    /// below the sampler's threshold is judged again, among its eight neighbours.
    SampledModules SampleGeometry(const SymbolGeometry& geometry);

    /// As SampleGeometry, with the format, or nothing where the format information can be read in neither copy, for
    /// then the decoder reads no further. Most of what a texture makes up for a symbol is turned away after a few
    /// cells.
    std::optional<FormattedModules> SampleFormatted(const SymbolGeometry& geometry);

    /// How many bits the format information of a geometry needs corrected, read from the pixels at the middles of the
    /// cells of the finder patterns and of the format information, classified as SampleFormatted classifies their
    /// levels; nothing if it cannot be read at all. A symbol whose format cannot be read does not decode. Where the
    /// format's modules are judged again, only the whole symbol's levels tell, and the look gives 0.
    std::optional<int> FormatCorrections(const SymbolGeometry& geometry);

    /// The mean of the inner half of a cell or, if that holds no pixel, the pixel nearest to its centre.
    float MeasureCellLevel(const ModuleCell& cell);

private:
    /// The first and the last column that a cell covers in one row.
    struct Span
    {
        int start, end;
    };

    /// Measures the cells whose levels are not measured yet, and classifies the modules.
    SampledModules Sample(const ModuleCells& cells, Grid2D<float>& levels, const SymbolGeometry& geometry);
    /// The level of every cell that has none yet, row by row; those of the format-first read are kept.
    void MeasureCellLevels(const ModuleCells& cells, Grid2D<float>& levels);
    std::vector<SymbolFormat> ReadFormat(const ModuleCells& cells, Grid2D<float>& levels, bool inverted,
                                         int& corrections);
    void MeasureOnce(const ModuleCells& cells, int x, int y, Grid2D<float>& levels);
    void RasterizeQuad(const ModuleCell& cell);
    void AddEdge(DevicePoint from, DevicePoint to);
    std::optional<float> InnerMean(const ModuleCell& cell);
    float NearestPixel(const EPoint& point) const;

    const EROIBW8& m_roi;
    DeviceRect m_readable;
    float m_cellConfidenceThreshold;

    // The rows of the cell that was rasterized last.
    std::vector<Span> m_spans;
    int m_firstRow = 0;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
