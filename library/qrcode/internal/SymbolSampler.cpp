#include "qrcode/internal/SymbolSampler.h"

#include "core/Rounding.h"
#include "imaging/statistics/AutoThreshold.h"
#include "qrcode/internal/FinderModules.h"
#include "qrcode/internal/decoder/ModulePlacement.h"

#include <climits>
#include <cmath>
#include <limits>
#include <numeric>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// A cell's level before it is measured. A measured level is a mean of pixels, or a pixel.
constexpr float kNotMeasured = std::numeric_limits<float>::quiet_NaN();

/// The share of a cell's width that is left out on each side.
constexpr float kCellMargin = 0.25f;

/// The grey levels around a module.
struct Contrast
{
    float threshold, dark, light;

    bool IsInk(float level, bool inverted) const { return (level < threshold) != inverted; }

    float Confidence(float level) const
    {
        const float half = std::abs(dark - light) * 0.5f;
        return half > 0 ? std::min(1.0f, std::abs(level - threshold) / half) : 0;
    }
};

/// Those of the finder pattern that starts at a module.
Contrast FinderLevels(const Grid2D<float>& levels, int left, int top)
{
    constexpr float kDarkModules = 33, kLightModules = 16;
    float dark = 0, light = 0;
    for (int x = 0; x < kFinderModules; ++x)
        for (int y = 0; y < kFinderModules; ++y)
            (IsDarkFinderModule(x, y) ? dark : light) += levels(left + x, top + y);
    dark /= kDarkModules;
    light /= kLightModules;
    return {(dark + light) * 0.5f, dark, light};
}

/// The levels that the three finder patterns give, carried across the symbol as a plane.
class FinderLevelPlane
{
public:
    explicit FinderLevelPlane(const Grid2D<float>& levels)
        : m_size(levels.Size()), m_origin(FinderLevels(levels, 0, 0)),
          m_right(FinderLevels(levels, m_size - kFinderModules, 0)),
          m_bottom(FinderLevels(levels, 0, m_size - kFinderModules))
    {
    }

    Contrast At(int x, int y) const
    {
        const auto onPlane = [&](float Contrast::*level) {
            return m_origin.*level + float(x) * (m_right.*level - m_origin.*level) / float(m_size) +
                   float(y) * (m_bottom.*level - m_origin.*level) / float(m_size);
        };
        return {onPlane(&Contrast::threshold), onPlane(&Contrast::dark), onPlane(&Contrast::light)};
    }

private:
    int m_size;
    Contrast m_origin, m_right, m_bottom;
};

/// The format information of the modules that FormatModules lists, classified as ClassifyByFinderLevels does.
std::vector<SymbolFormat> FormatOfLevels(const Grid2D<float>& levels,
                                         const std::vector<std::array<int, 2>>& formatModules, bool inverted,
                                         int& corrections)
{
    const FinderLevelPlane plane(levels);
    Grid2D<bool> modules(levels.Size());
    for (const auto& [x, y] : formatModules)
        modules(x, y) = plane.At(x, y).IsInk(levels(x, y), inverted);
    return ReadFormatInformation(modules, &corrections);
}

SampledModules ClassifyByFinderLevels(const Grid2D<float>& levels, const SymbolGeometry& geometry)
{
    const int size = levels.Size();
    const FinderLevelPlane plane(levels);
    const Grid2D<bool> functionMap = FunctionPatternMap{geometry.version, kNoModel}.Mark();

    SampledModules modules{Grid2D<bool>(size), Grid2D<float>(size)};
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
        {
            const Contrast local = plane.At(x, y);
            modules.moduleBits(x, y) = local.IsInk(levels(x, y), geometry.inverted);
            modules.confidence(x, y) = functionMap(x, y) ? 1 : local.Confidence(levels(x, y));
        }
    return modules;
}

Contrast NeighbourhoodLevels(const Grid2D<float>& levels, int x, int y)
{
    EBWHistogramVector histogram;
    histogram.SetNumElements(kGreyLevels);
    const int last = levels.Size() - 1;
    for (int i = std::max(x - 1, 0); i <= std::min(x + 1, last); ++i)
        for (int j = std::max(y - 1, 0); j <= std::min(y + 1, last); ++j)
            ++histogram[RoundToNearest(levels(i, j))];

    int threshold = EThresholdMode_MinResidue;
    float below = 0, above = 0;
    ZarnImage::HistogramThreshold(&histogram, threshold, below, above);
    return {static_cast<float>(threshold), below, above};
}

void ReclassifyUncertain(SampledModules& modules, const Grid2D<float>& levels, float minConfidence, bool inverted)
{
    for (int x = 0; x < levels.Size(); ++x)
        for (int y = 0; y < levels.Size(); ++y)
            if (modules.confidence(x, y) < minConfidence)
            {
                const Contrast local = NeighbourhoodLevels(levels, x, y);
                modules.moduleBits(x, y) = local.IsInk(levels(x, y), inverted);
                modules.confidence(x, y) = local.Confidence(levels(x, y));
            }
}

/// The part of a ROI that lies in its top image.
DeviceRect ReadableArea(const EROIBW8& roi)
{
    const int orgX = roi.GetTotalOrgX(), orgY = roi.GetTotalOrgY();
    const auto clip = [](int64_t coordinate, int size) { return int(std::clamp<int64_t>(coordinate, 0, size)); };
    const int left = clip(-int64_t{orgX}, roi.GetWidth()), top = clip(-int64_t{orgY}, roi.GetHeight());
    return {left, top, clip(int64_t{roi.GetTopParentWidth()} - orgX, roi.GetWidth()) - left,
            clip(int64_t{roi.GetTopParentHeight()} - orgY, roi.GetHeight()) - top};
}

} // namespace

SymbolSampler::SymbolSampler(const EROIBW8& roi, float cellConfidenceThreshold)
    : m_roi(roi), m_readable(ReadableArea(roi)), m_cellConfidenceThreshold(cellConfidenceThreshold)
{
}

SampledModules SymbolSampler::SampleGeometry(const SymbolGeometry& geometry)
{
    const ModuleCells cells(geometry);
    Grid2D<float> levels(cells.Size(), kNotMeasured);
    return Sample(cells, levels, geometry);
}

std::optional<FormattedModules> SymbolSampler::SampleFormatted(const SymbolGeometry& geometry)
{
    const ModuleCells cells(geometry);
    Grid2D<float> levels(cells.Size(), kNotMeasured);
    // A module of the format information has the confidence of a function pattern, and is judged again only where
    // the threshold lies above that.
    const bool keepsFormatModules = !(1.0f < m_cellConfidenceThreshold);
    if (!keepsFormatModules)
    {
        SampledModules modules = Sample(cells, levels, geometry);
        int corrections = 0;
        std::vector<SymbolFormat> formats = ReadFormatInformation(modules.moduleBits, &corrections);
        if (formats.empty())
            return std::nullopt;
        return FormattedModules{std::move(modules), std::move(formats), corrections};
    }
    int corrections = 0;
    std::vector<SymbolFormat> formats = ReadFormat(cells, levels, geometry.inverted, corrections);
    if (formats.empty())
        return std::nullopt;
    return FormattedModules{Sample(cells, levels, geometry), std::move(formats), corrections};
}

std::optional<int> SymbolSampler::FormatCorrections(const SymbolGeometry& geometry)
{
    if (1.0f < m_cellConfidenceThreshold)
        return 0;
    // The level of each cell is that of the pixel at its middle, at a tenth of the cost of its inner mean: the look
    // only drops a frame whose format lies within three bits of none of its words.
    const FewModuleCells cells(geometry);
    const int size = cells.Size();
    Grid2D<float> levels(size, kNotMeasured);
    const auto measure = [&](int x, int y) { levels(x, y) = NearestPixel(Centroid(cells(x, y))); };
    for (const auto& [left, top] : {std::pair{0, 0}, {size - kFinderModules, 0}, {0, size - kFinderModules}})
        for (int x = left; x < left + kFinderModules; ++x)
            for (int y = top; y < top + kFinderModules; ++y)
                measure(x, y);
    const std::vector<std::array<int, 2>> formatModules = FormatModules(size);
    for (const auto& [x, y] : formatModules)
        measure(x, y);
    int corrections = 0;
    if (FormatOfLevels(levels, formatModules, geometry.inverted, corrections).empty())
        return std::nullopt;
    return corrections;
}

SampledModules SymbolSampler::Sample(const ModuleCells& cells, Grid2D<float>& levels, const SymbolGeometry& geometry)
{
    MeasureCellLevels(cells, levels);
    SampledModules modules = ClassifyByFinderLevels(levels, geometry);
    ReclassifyUncertain(modules, levels, m_cellConfidenceThreshold, geometry.inverted);
    return modules;
}

// Only the cells of the three finder patterns and of the format information are measured, and classified as
// ClassifyByFinderLevels does.
std::vector<SymbolFormat> SymbolSampler::ReadFormat(const ModuleCells& cells, Grid2D<float>& levels, bool inverted,
                                                    int& corrections)
{
    const int size = cells.Size();
    for (const auto& [left, top] : {std::pair{0, 0}, {size - kFinderModules, 0}, {0, size - kFinderModules}})
        for (int x = left; x < left + kFinderModules; ++x)
            for (int y = top; y < top + kFinderModules; ++y)
                MeasureOnce(cells, x, y, levels);
    const std::vector<std::array<int, 2>> formatModules = FormatModules(size);
    for (const auto& [x, y] : formatModules)
        MeasureOnce(cells, x, y, levels);
    return FormatOfLevels(levels, formatModules, inverted, corrections);
}

void SymbolSampler::MeasureCellLevels(const ModuleCells& cells, Grid2D<float>& levels)
{
    for (int y = 0; y < cells.Size(); ++y)
        for (int x = 0; x < cells.Size(); ++x)
            MeasureOnce(cells, x, y, levels);
}

void SymbolSampler::MeasureOnce(const ModuleCells& cells, int x, int y, Grid2D<float>& levels)
{
    if (float& level = levels(x, y); std::isnan(level))
        level = MeasureCellLevel(cells(x, y));
}

float SymbolSampler::MeasureCellLevel(const ModuleCell& cell)
{
    const std::optional<float> mean = IsNearRoi(cell, m_roi) ? InnerMean(cell) : std::nullopt;
    return mean ? *mean : NearestPixel(Centroid(cell));
}

std::optional<float> SymbolSampler::InnerMean(const ModuleCell& cell)
{
    RasterizeQuad(cell);
    const int margin = std::max(TruncateToInt(cell[0].Distance(cell[1]) * kCellMargin), 1);
    const int endRow = std::min(m_firstRow + static_cast<int>(m_spans.size()) - margin, m_readable.Bottom());

    int64_t sum = 0, count = 0;
    for (int y = std::max(m_firstRow + margin, m_readable.top); y < endRow; ++y)
    {
        const Span span = m_spans[y - m_firstRow];
        if (span.start > span.end)
            continue;
        const int first = std::max(span.start + margin, m_readable.left);
        const int length = std::min(span.end - margin + 1, m_readable.Right()) - first;
        if (length <= 0)
            continue;
        const uint8_t* pixels = m_roi.PixelAt(first, y);
        sum = std::accumulate(pixels, pixels + length, sum);
        count += length;
    }
    if (count == 0)
        return std::nullopt;
    return static_cast<float>(static_cast<double>(sum) / static_cast<double>(count));
}

float SymbolSampler::NearestPixel(const EPoint& point) const
{
    if (m_readable.IsEmpty())
        return 0;
    return *m_roi.PixelAt(std::clamp(RoundToNearest(point.X), m_readable.left, m_readable.Right() - 1),
                          std::clamp(RoundToNearest(point.Y), m_readable.top, m_readable.Bottom() - 1));
}

void SymbolSampler::RasterizeQuad(const ModuleCell& cell)
{
    // The rows are those of the rounded corners, as the edges below walk them, so that the margin left out at the top
    // is as wide as at the bottom.
    const DeviceRect box = BoundingBox(cell);
    m_firstRow = RoundToNearest(std::min({cell[0].Y, cell[1].Y, cell[2].Y, cell[3].Y}));
    m_spans.assign(std::max(box.Bottom() - m_firstRow, 0), {INT_MAX, INT_MIN});

    std::array<DevicePoint, 4> pixels;
    std::transform(cell.begin(), cell.end(), pixels.begin(), [](const EPoint& corner) {
        return DevicePoint{RoundToNearest(corner.X), RoundToNearest(corner.Y)};
    });
    AddEdge(pixels[0], pixels[1]);
    AddEdge(pixels[2], pixels[1]);
    AddEdge(pixels[2], pixels[3]);
    AddEdge(pixels[0], pixels[3]);
}

void SymbolSampler::AddEdge(DevicePoint from, DevicePoint to)
{
    const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    const int stepX = to.x < from.x ? -1 : 1, stepY = to.y < from.y ? -1 : 1;
    const int major = std::max(dx, dy), minor = std::min(dx, dy);

    int x = from.x, row = from.y - m_firstRow, error = minor / 2;
    for (int visited = 0; visited <= major; ++visited)
    {
        if (row >= 0 && row < std::ssize(m_spans))
            m_spans[row] = {std::min(m_spans[row].start, x), std::max(m_spans[row].end, x)};

        error += minor;
        const bool isDiagonal = error >= major;
        error -= isDiagonal ? major : 0;
        x += isDiagonal || dx >= dy ? stepX : 0;
        row += isDiagonal || dx < dy ? stepY : 0;
    }
}

} // namespace Veltrane::Ambrix::ZarnQRCode
