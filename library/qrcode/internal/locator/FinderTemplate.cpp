#include "qrcode/internal/locator/FinderTemplate.h"

#include "core/EException.h"
#include "core/Rounding.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "core/engine/PixelView.h"
#include "qrcode/internal/FinderModules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// The most pixels by which a template's top may lie beside its bottom: far more than any pattern of an image.
constexpr float kLargestShear = float(1 << 20);

/// The width of a template's image: the pattern's and its shear's; -1 where the shear is not a number or beyond
/// kLargestShear, so that the sum cannot overflow.
int TemplateImageWidth(int width, float shear)
{
    const float reach = std::abs(shear);
    if (!(reach <= kLargestShear) || width > std::numeric_limits<int>::max() - int(kLargestShear))
        return -1;
    return width + Math::CeilToInt(reach);
}

constexpr float kSharpDarkLevel = 128;
constexpr float kAntialiasedDarkLevel = 8;
constexpr float kLightLevel = 255;

/// Whether the pixels that a module border cuts take one module's level, or mix the levels by the shares of their area.
enum class Edges
{
    Sharp,
    Mixed
};

Coverage SharpCoverage(int pixel, float moduleSize)
{
    int module = 0;
    while (module + 1 < kFinderModules && pixel >= RoundToNearest(float(module + 1) * moduleSize))
        ++module;
    return {module};
}

/// The shares of a pixel whose ends lie at start and end, in modules, in the modules module and border.
Coverage AreaCoverage(float start, float end, int module, int border)
{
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

void FindCoverage(int pixels, Edges edges, SideCoverage& side, TemplateScratch& scratch)
{
    const float moduleSize = float(pixels) / kFinderModules;
    const size_t count = size_t(std::max(pixels, 0));
    // Where the pixels end, in modules, and in which module: the end of one is the start of the next. The ends lie
    // between 0 and 7, or a little beyond for a side of millions of pixels.
    float* ends = nullptr;
    int* endModules = nullptr;
    if (edges == Edges::Mixed)
    {
        scratch.ends.resize(count + 1);
        scratch.endModules.resize(count + 1);
        ends = scratch.ends.data();
        endModules = scratch.endModules.data();
        for (int pixel = 0; pixel <= pixels; ++pixel)
            ends[pixel] = float(pixel) / moduleSize;
        for (int pixel = 0; pixel <= pixels; ++pixel)
            endModules[pixel] = static_cast<int>(ends[pixel]);
    }

    side.runs.clear();
    side.runOfPixel.resize(count);
    uint8_t* const runOfPixel = side.runOfPixel.data();
    for (int pixel = 0; pixel < pixels; ++pixel)
    {
        const Coverage coverage =
            edges == Edges::Mixed ? AreaCoverage(ends[pixel], ends[pixel + 1], endModules[pixel], endModules[pixel + 1])
                                  : SharpCoverage(pixel, moduleSize);
        if (side.runs.empty() || !(side.runs.back().coverage == coverage))
            side.runs.push_back({coverage, 0});
        ++side.runs.back().count;
        runOfPixel[pixel] = static_cast<uint8_t>(side.runs.size() - 1);
    }
}

/// Writes every pixel of the rows 0 to height - 1 of the target, which is as wide as the pattern and its shear.
void DrawRows(const EROIBW8& target, int width, int height, float shear, bool inverted, float darkLevel,
              const SideView& columnCoverage, const SideView& rowCoverage, TemplateScratch& scratch)
{
    const float dark = inverted ? kLightLevel : darkLevel, light = inverted ? darkLevel : kLightLevel;
    const int imageWidth = target.GetWidth(), margin = imageWidth - width;
    // The pattern's row between as much black on either side as a row can lead by: a row of the template is the
    // part of it that its lead puts in the image.
    scratch.row.assign(size_t(margin + imageWidth), 0);
    uint8_t* const pattern = scratch.row.data() + margin;
    const std::span<const SideCoverage::Run> columns = columnCoverage.runs;
    scratch.levels.resize(columns.size());
    uint8_t* const levels = scratch.levels.data();
    const uint8_t* const runOfColumn = columnCoverage.runOfPixel;

    // The columns come in runs that divide alike between the modules, and so take one value in a row: a few dozen
    // runs, however wide the pattern. Most rows lie within one row of modules, as the one before them did.
    int y = 0;
    for (const auto& [row, count] : rowCoverage.runs)
    {
        const ModuleRow first = ModuleLevels(row.module, dark, light), next = ModuleLevels(row.module + 1, dark, light);
        // A row within one row of modules mixes only the columns: the terms of the next row are zeros, and adding
        // them to the level, which is not zero, changes no bit.
        if (row.nextShare == 0)
            for (size_t run = 0; run < columns.size(); ++run)
            {
                const Coverage& column = columns[run].coverage;
                levels[run] = static_cast<uint8_t>(column.share * row.share * first[size_t(column.module)] +
                                                   column.nextShare * row.share * first[size_t(column.module + 1)]);
            }
        else
            for (size_t run = 0; run < columns.size(); ++run)
            {
                const Coverage& column = columns[run].coverage;
                levels[run] = static_cast<uint8_t>(column.share * row.share * first[size_t(column.module)] +
                                                   column.nextShare * row.share * first[size_t(column.module + 1)] +
                                                   column.share * row.nextShare * next[size_t(column.module)] +
                                                   column.nextShare * row.nextShare * next[size_t(column.module + 1)]);
            }
        for (int x = 0; x < width; ++x)
            pattern[x] = levels[runOfColumn[x]];
        for (const int end = y + count; y < end; ++y)
            std::memcpy(target.PixelAt(0, y), pattern - RowLead(y, height, shear), size_t(imageWidth));
    }
}

EImageBW8 Draw(int width, int height, float shear, bool inverted, float darkLevel, Edges edges)
{
    const int imageWidth = TemplateImageWidth(width, shear);
    Check(imageWidth >= 0, EError_ImageTooLarge);
    EImageBW8 image(imageWidth, height);
    if (width > 0)
    {
        TemplateScratch scratch;
        SideCoverage columns, rows;
        FindCoverage(width, edges, columns, scratch);
        FindCoverage(height, edges, rows, scratch);
        DrawRows(image, width, height, shear, inverted, darkLevel, {columns.runs, columns.runOfPixel.data()},
                 {rows.runs, rows.runOfPixel.data()}, scratch);
    }
    return image;
}

/// The side of the pixels that the small templates share: nine in ten templates of a read of noise fit, and what is
/// kept for drawing them, with how each of their sides divides between the modules, takes some 30 KiB.
constexpr int kKeptSide = 64;
constexpr size_t kMostRuns = 2 * kFinderModules + 2; ///< along a side: at most two a module

/// How many pixels of a drawn template the matcher counts, or more. Those of the pattern hold at least the dark level
/// but for the rounding of their shares, and the black beside them counts only without a don't-care threshold. No
/// halving counts more, for a pixel of one counts only where one of the four that it halves does: with fewer than the
/// least reduced area, the matcher refuses the template in learning or in the search.
int64_t CountedPixels(const EMatcher& matcher, int width, int imageWidth, int height)
{
    const uint32_t threshold = matcher.GetDontCareThreshold();
    if (threshold >= kAntialiasedDarkLevel)
        return int64_t{imageWidth} * height; // as many as there are, or fewer
    return int64_t{threshold == 0 ? imageWidth : width} * height;
}

/// True where the matcher learns the template.
bool LearnTemplate(EMatcher& matcher, const EROIBW8& finderTemplate)
{
    try
    {
        matcher.LearnPattern(&finderTemplate);
    }
    catch (const EException& failure)
    {
        if (!MeansNoFinderPattern(failure))
            throw;
        return false; // a tiny false pattern must not end the search for the true ones
    }
    return true;
}

} // namespace

SideView AntialiasedTemplates::KeptCoverage(int pixels, SideCoverage& computed)
{
    SideCoverage::Run* const runs = &m_keptRuns[size_t(pixels) * kMostRuns];
    uint8_t* const runOfPixel = &m_keptRunOfPixel[size_t(pixels) * kKeptSide];
    uint8_t& runCount = m_keptRunCounts[size_t(pixels)];
    if (runCount == 0)
    {
        FindCoverage(pixels, Edges::Mixed, computed, m_scratch);
        if (computed.runs.size() > kMostRuns)
            return {computed.runs, computed.runOfPixel.data()};
        std::copy(computed.runs.begin(), computed.runs.end(), runs);
        std::copy(computed.runOfPixel.begin(), computed.runOfPixel.end(), runOfPixel);
        runCount = static_cast<uint8_t>(computed.runs.size());
    }
    return {{runs, runCount}, runOfPixel};
}

std::optional<FinderMatch> AntialiasedTemplates::MatchInWindow(EMatcher& matcher, int width, int height, float shear,
                                                               bool inverted, const EROIBW8& roi, DeviceRect window,
                                                               float minScore)
{
    const int imageWidth = TemplateImageWidth(width, shear);
    if (width < 0 || height < 0 || imageWidth < 0 ||
        CountedPixels(matcher, width, imageWidth, height) < matcher.GetMinReducedArea())
        return std::nullopt;

    std::optional<EImageBW8> large; // held through the search, as the small ones are
    const EROIBW8* finderTemplate = &m_template;
    if (imageWidth > kKeptSide || height > kKeptSide)
    {
        try
        {
            finderTemplate = &large.emplace(DrawFinderTemplateAntialiased(width, height, shear, inverted));
        }
        catch (const EException& failure)
        {
            if (!MeansNoFinderPattern(failure))
                throw;
            return std::nullopt; // a template too large to draw is no finder pattern of this image
        }
    }
    else
    {
        if (m_pixels.IsVoid())
        {
            m_pixels.SetSize(kKeptSide, kKeptSide);
            m_template.Attach(&m_pixels);
            for (SideCoverage* side : {&m_columns, &m_rows})
            {
                side->runs.reserve(kMostRuns);
                side->runOfPixel.reserve(kKeptSide);
            }
            m_scratch.ends.reserve(kKeptSide + 1);
            m_scratch.endModules.reserve(kKeptSide + 1);
            m_scratch.row.reserve(2 * kKeptSide);
            m_scratch.levels.reserve(kMostRuns);
            m_keptRuns.resize((kKeptSide + 1) * kMostRuns);
            m_keptRunCounts.resize(kKeptSide + 1);
            m_keptRunOfPixel.resize((kKeptSide + 1) * kKeptSide);
        }
        m_template.SetPlacement(0, 0, imageWidth, height);
        DrawRows(m_template, width, height, shear, inverted, kAntialiasedDarkLevel, KeptCoverage(width, m_columns),
                 KeptCoverage(height, m_rows), m_scratch);
    }
    if (!LearnTemplate(matcher, *finderTemplate))
        return std::nullopt;
    return MatchLearntInWindow(matcher, roi, window, minScore);
}

bool MeansNoFinderPattern(const EException& failure)
{
    switch (failure.GetError())
    {
    case EError_PatternTooSmall:
    case EError_PatternTooLarge:
    case EError_NoPatternLearnt:
    case EError_NoImageLearnt:
    case EError_ImageTooLarge:
    case EError_TooManyMatchPoses:
    case EError_TooManyMatchPlaces: return true;
    default: return false;
    }
}

EImageBW8 DrawFinderTemplate(int width, int height, float shear, bool inverted)
{
    return Draw(width, height, shear, inverted, kSharpDarkLevel, Edges::Sharp);
}

EImageBW8 DrawFinderTemplateAntialiased(int width, int height, float shear, bool inverted)
{
    return Draw(width, height, shear, inverted, kAntialiasedDarkLevel, Edges::Mixed);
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
    catch (const EException& failure)
    {
        if (!MeansNoFinderPattern(failure))
            throw;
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
    const float imageWidth = float(std::max(TemplateImageWidth(width, shear), 0));
    return {float(leads) / float(height) + float(width - 1) / 2 - imageWidth / 2, -0.5f};
}

namespace
{

/// The level at the middle of each module of the quad, in its order of rows and columns, if all of them lie in the
/// image.
std::optional<std::array<int, kFinderModules * kFinderModules>> ModuleLevels(const Corners& corners, const EROIBW8& roi)
{
    const PixelHandling::PixelView image(*roi.GetTopParent());
    const EPoint origin(static_cast<float>(roi.GetTotalOrgX()), static_cast<float>(roi.GetTotalOrgY()));
    std::array<int, kFinderModules * kFinderModules> levels;
    for (int row = 0; row < kFinderModules; ++row)
    {
        const float down = (float(row) + 0.5f) / kFinderModules;
        const EPoint first = corners[0] + (corners[3] - corners[0]) * down,
                     last = corners[1] + (corners[2] - corners[1]) * down;
        for (int column = 0; column < kFinderModules; ++column)
        {
            const EPoint at = first + (last - first) * ((float(column) + 0.5f) / kFinderModules) + origin;
            // The nearest pixel, halves rounded up; the comparisons also refuse a coordinate that is not a number.
            if (!(at.X > -0.5f && at.Y > -0.5f && at.X < float(image.width) - 0.5f &&
                  at.Y < float(image.height) - 0.5f))
                return std::nullopt;
            levels[row * kFinderModules + column] = image.Row<uint8_t>(int(at.Y + 0.5f))[int(at.X + 0.5f)];
        }
    }
    return levels;
}

} // namespace

bool MayBeFinderPattern(const Corners& corners, bool inverted, int leastOnTheirSide, const EROIBW8& roi)
{
    const auto levels = ModuleLevels(corners, roi);
    if (!levels)
        return true;
    const auto isLight = [](int row, int column) {
        const int ring = std::max(std::abs(row - kFinderModules / 2), std::abs(column - kFinderModules / 2));
        return ring == 2;
    };
    int64_t dark = 0, light = 0;
    int darkCount = 0, lightCount = 0;
    for (int row = 0; row < kFinderModules; ++row)
        for (int column = 0; column < kFinderModules; ++column)
        {
            const int level = (*levels)[row * kFinderModules + column];
            (isLight(row, column) ? light : dark) += level;
            ++(isLight(row, column) ? lightCount : darkCount);
        }
    // Compared at twice the scale of their sums, so that the halfway level is exact.
    const int64_t darkMean2 = 2 * dark * lightCount, lightMean2 = 2 * light * darkCount,
                  scale = int64_t{darkCount} * lightCount;
    if (inverted ? lightMean2 >= darkMean2 : lightMean2 <= darkMean2)
        return false;
    const int64_t halfway = darkMean2 / 2 + lightMean2 / 2;
    int onTheirSide = 0;
    for (int row = 0; row < kFinderModules; ++row)
        for (int column = 0; column < kFinderModules; ++column)
        {
            const bool lighter = 2 * scale * (*levels)[row * kFinderModules + column] > halfway;
            onTheirSide += lighter == (isLight(row, column) != inverted);
        }
    return onTheirSide >= leastOnTheirSide;
}

bool LightRingStandsOut(const Corners& corners, bool inverted, const EROIBW8& roi)
{
    const auto levels = ModuleLevels(corners, roi);
    if (!levels)
        return true;
    // The sums of the core's 9 modules, the light ring's 16 and the dark ring's 24.
    std::array<int64_t, 3> sums{};
    for (int row = 0; row < kFinderModules; ++row)
        for (int column = 0; column < kFinderModules; ++column)
        {
            const int ring = std::max(std::abs(row - kFinderModules / 2), std::abs(column - kFinderModules / 2));
            sums[size_t(ring <= 1 ? 0 : ring - 1)] += (*levels)[row * kFinderModules + column];
        }
    // The means compared as products of the sums by the other counts.
    const int64_t core = sums[0] * 16, lightAgainstCore = sums[1] * 9, outer = sums[2] * 16,
                  lightAgainstOuter = sums[1] * 24;
    return inverted ? lightAgainstCore < core && lightAgainstOuter < outer
                    : lightAgainstCore > core && lightAgainstOuter > outer;
}

bool LightRingHasOneDarkModule(const Corners& corners, bool inverted, const EROIBW8& roi)
{
    const auto levels = ModuleLevels(corners, roi);
    if (!levels)
        return false;
    const auto inLightRing = [](int row, int column) {
        return std::max(std::abs(row - kFinderModules / 2), std::abs(column - kFinderModules / 2)) == 2;
    };
    constexpr int64_t kLightModules = 16, kDarkModules = 33;
    int64_t lightSum = 0, darkSum = 0;
    for (int row = 0; row < kFinderModules; ++row)
        for (int column = 0; column < kFinderModules; ++column)
            (inLightRing(row, column) ? lightSum : darkSum) += (*levels)[row * kFinderModules + column];
    // The level halfway between the two means, times 2 x 16 x 33.
    const int64_t halfway = darkSum * kLightModules + lightSum * kDarkModules, scale = 2 * kLightModules * kDarkModules;
    int darkInRing = 0, elsewhere = 0;
    for (int row = 0; row < kFinderModules; ++row)
        for (int column = 0; column < kFinderModules; ++column)
        {
            const bool lighter = scale * (*levels)[row * kFinderModules + column] > halfway;
            if (lighter != (inLightRing(row, column) != inverted))
                ++(inLightRing(row, column) ? darkInRing : elsewhere);
        }
    return darkInRing == 1 && elsewhere == 0;
}

bool WindowMayHoldPattern(DeviceRect window, float area, bool inverted, const EROIBW8& roi)
{
    // A window that does not lie inside the ROI, and the ROI inside its image, holds nothing that a match could find.
    const PixelHandling::PixelView image(*roi.GetTopParent());
    const int64_t left = int64_t{window.left} + roi.GetTotalOrgX(), top = int64_t{window.top} + roi.GetTotalOrgY();
    if (window.IsEmpty() || window.left < 0 || window.top < 0 || int64_t{window.left} + window.width > roi.GetWidth() ||
        int64_t{window.top} + window.height > roi.GetHeight() || left < 0 || top < 0 ||
        left + window.width > image.width || top + window.height > image.height)
        return false;
    const size_t width = size_t(window.width);
    uint8_t darkest = UINT8_MAX, lightest = 0;
    for (int row = 0; row < window.height; ++row)
    {
        const uint8_t* pixels = image.Row<uint8_t>(int(top) + row) + left;
        for (size_t column = 0; column < width; ++column)
        {
            darkest = std::min(darkest, pixels[column]);
            lightest = std::max(lightest, pixels[column]);
        }
    }
    // A pixel lies on the core's side where twice it is below the sum of the two (above it, inverted), so that a flat
    // window has no pixel on either side. As a bound on the pixel itself, the count runs in vectors: twice p is below
    // the sum where p is below half the sum rounded up, and above it where p is above half the sum rounded down.
    const int sum = darkest + lightest;
    const auto above = static_cast<uint8_t>(sum / 2), below = static_cast<uint8_t>((sum + 1) / 2);
    int64_t coloured = 0;
    for (int row = 0; row < window.height; ++row)
    {
        const uint8_t* pixels = image.Row<uint8_t>(int(top) + row) + left;
        uint32_t count = 0;
        if (inverted)
            for (size_t column = 0; column < width; ++column)
                count += pixels[column] > above;
        else
            for (size_t column = 0; column < width; ++column)
                count += pixels[column] < below;
        coloured += count;
    }
    constexpr int kDarkModules = 33, kModules = kFinderModules * kFinderModules;
    return double(coloured) * 4 * kModules >= double(area) * kDarkModules;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
