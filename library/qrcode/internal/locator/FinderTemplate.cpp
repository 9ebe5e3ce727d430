#include "qrcode/internal/locator/FinderTemplate.h"

#include "core/EException.h"
#include "core/Rounding.h"
#include "core/Zarn.h"
#include "qrcode/internal/FinderModules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr float kSharpDarkLevel = 128;
constexpr float kAntialiasedDarkLevel = 8;
constexpr float kLightLevel = 255;

/// How a row or a column of pixels divides between one module and the next.
struct Coverage
{
    int module = 0;
    float share = 1;
    float nextShare = 0;

    bool operator==(const Coverage&) const = default;
};

using CoverageRule = Coverage (*)(int pixel, float moduleSize);

Coverage SharpCoverage(int pixel, float moduleSize)
{
    int module = 0;
    while (module + 1 < kFinderModules && pixel >= RoundToNearest(float(module + 1) * moduleSize))
        ++module;
    return {module};
}

Coverage AreaCoverage(int pixel, float moduleSize)
{
    const float start = float(pixel) / moduleSize, end = float(pixel + 1) / moduleSize;
    const int module = TruncateToInt(start), border = TruncateToInt(end);
    if (border == module || module + 1 >= kFinderModules)
        return {module};
    const float before = float(border) - start, after = end - float(border);
    return {module, before / (before + after), after / (before + after)};
}

/// The column at which a row of the pattern starts.
int RowLead(int y, int height, float shear)
{
    const int lead = RoundToNearest(shear - float(y) * (shear / float(height)));
    return std::max(shear < 0 ? lead - TruncateToInt(shear) : lead, 0);
}

/// The level of a module of the pattern, or -1 outside it.
float FinderModuleValue(int column, int row, float dark, float light)
{
    if (column < 0 || column >= kFinderModules || row < 0 || row >= kFinderModules)
        return -1;
    return IsDarkFinderModule(column, row) ? dark : light;
}

/// The levels of the modules of a row of the pattern, by column, and -1 beyond its last column. A pixel's module is
/// at most 6, or 7 where the rounding of a side of millions of pixels reaches the end: it and the next lie in the
/// table.
using ModuleRow = std::array<float, kFinderModules + 2>;

ModuleRow ModuleLevels(int row, float dark, float light)
{
    ModuleRow levels;
    for (int column = 0; column < int(levels.size()); ++column)
        levels[size_t(column)] = FinderModuleValue(column, row, dark, light);
    return levels;
}

EImageBW8 Draw(int width, int height, float shear, bool inverted, float darkLevel, CoverageRule coverageOf)
{
    const float dark = inverted ? kLightLevel : darkLevel, light = inverted ? darkLevel : kLightLevel;

    EImageBW8 image(width + Math::CeilToInt(std::abs(shear)), height);
    // The columns come in runs that divide alike between the modules, and so take one value in a row: a few dozen
    // runs, however wide the pattern.
    struct ColumnRun
    {
        Coverage column;
        int count;
    };
    std::vector<ColumnRun> columns;
    for (int x = 0; x < width; ++x)
    {
        const Coverage column = coverageOf(x, float(width) / kFinderModules);
        if (columns.empty() || !(columns.back().column == column))
            columns.push_back({column, 0});
        ++columns.back().count;
    }

    const uint8_t* previous = nullptr;
    Coverage previousRow;
    for (int y = 0; y < height && width > 0; ++y)
    {
        const Coverage row = coverageOf(y, float(height) / kFinderModules);
        uint8_t* pixel = image.PixelAt(RowLead(y, height, shear), y);
        // Most rows lie within one row of modules, as the one before them did.
        if (previous && row == previousRow)
        {
            std::copy_n(previous, width, pixel);
            previous = pixel;
            continue;
        }
        previous = pixel;
        previousRow = row;
        const ModuleRow first = ModuleLevels(row.module, dark, light), next = ModuleLevels(row.module + 1, dark, light);
        for (const auto& [column, count] : columns)
            pixel =
                std::fill_n(pixel, count,
                            static_cast<uint8_t>(column.share * row.share * first[size_t(column.module)] +
                                                 column.nextShare * row.share * first[size_t(column.module + 1)] +
                                                 column.share * row.nextShare * next[size_t(column.module)] +
                                                 column.nextShare * row.nextShare * next[size_t(column.module + 1)]));
    }
    return image;
}

} // namespace

EImageBW8 DrawFinderTemplate(int width, int height, float shear, bool inverted)
{
    return Draw(width, height, shear, inverted, kSharpDarkLevel, SharpCoverage);
}

EImageBW8 DrawFinderTemplateAntialiased(int width, int height, float shear, bool inverted)
{
    return Draw(width, height, shear, inverted, kAntialiasedDarkLevel, AreaCoverage);
}

DeviceRect SearchWindow(const Corners& corners, float margin, const EBaseROI& roi)
{
    const DeviceRect box = BoundingBox(corners);
    const float marginX = float(box.width) * margin, marginY = float(box.height) * margin;
    const int left = std::max(TruncateToInt(float(box.left) - marginX), 0);
    const int top = std::max(TruncateToInt(float(box.top) - marginY), 0);
    return {left, top, std::min(TruncateToInt(float(box.Right()) + marginX), roi.GetWidth()) - left,
            std::min(TruncateToInt(float(box.Bottom()) + marginY), roi.GetHeight()) - top};
}

bool IsTooLargeForFinder(int width, int height, const EBaseROI& roi)
{
    return std::min(width, height) > std::max(roi.GetWidth(), roi.GetHeight()) / 2;
}

std::optional<FinderMatch> MatchInWindow(EMatcher& matcher, const EImageBW8& finderTemplate, const EROIBW8& roi,
                                         DeviceRect window, float minScore)
{
    try
    {
        matcher.LearnPattern(&finderTemplate);
    }
    catch (const EException&)
    {
        return std::nullopt; // a tiny false pattern must not end the search for the true ones
    }
    return MatchLearntInWindow(matcher, roi, window, minScore);
}

std::optional<FinderMatch> MatchLearntInWindow(EMatcher& matcher, const EROIBW8& roi, DeviceRect window, float minScore)
{
    if (window.IsEmpty())
        return std::nullopt;

    // The parent is as it was once the window has left it again.
    const EROIBW8 searched(const_cast<EROIBW8*>(&roi), window.left, window.top, window.width, window.height);
    if (!searched.FitsInImage())
        return std::nullopt;
    try
    {
        matcher.Match(&searched);
    }
    catch (const EException&)
    {
        return std::nullopt;
    }

    if (matcher.GetNumPositions() == 0)
        return std::nullopt;
    const EMatchPosition best = matcher.GetPosition(0);
    if (best.Score < minScore || best.Score == 0)
        return std::nullopt;
    return FinderMatch{{best.CenterX + float(window.left), best.CenterY + float(window.top)},
                       best.Angle,
                       best.Score,
                       best.ScaleX,
                       best.ScaleY};
}

EPoint MatchedPoint(const FinderMatch& match, const EPoint& offset)
{
    const float radians = Zarn::ToRadians(match.angle), cosine = std::cos(radians), sine = std::sin(radians);
    const float x = offset.X * match.scaleX, y = offset.Y * match.scaleY;
    return {match.centre.X + (cosine * x - sine * y), match.centre.Y + (sine * x + cosine * y)};
}

EPoint TemplateMiddle(const FinderMatch& match)
{
    return MatchedPoint(match, {-0.5f, -0.5f});
}

EPoint PatternMiddleOffset(int width, int height, float shear)
{
    if (width <= 0 || height <= 0)
        return {-0.5f, -0.5f};
    // The pattern's pixels in a row run from its lead to lead + width - 1, and its middle lies at their mean.
    int leads = 0;
    for (int y = 0; y < height; ++y)
        leads += RowLead(y, height, shear);
    const float imageWidth = float(width + Math::CeilToInt(std::abs(shear)));
    return {float(leads) / float(height) + float(width - 1) / 2 - imageWidth / 2, -0.5f};
}

} // namespace Veltrane::Ambrix::ZarnQRCode
