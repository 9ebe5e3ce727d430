#pragma once

#include "core/EException.h"
#include "matching/EMatcher.h"
#include "qrcode/internal/PlaneGeometry.h"

#include <optional>
#include <span>
#include <vector>

// Ideal finder patterns, and the search for them that confirms a candidate.

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A finder pattern with sharp edges, in the grey levels 128 and 255. The shear is how many pixels its top lies to the
/// right of its bottom: the image is that much wider than the pattern, and 0 beside it.
EImageBW8 DrawFinderTemplate(int width, int height, float shear, bool inverted);

/// The same in the levels 8 and 255, which a pixel mixes by the shares of its area.
EImageBW8 DrawFinderTemplateAntialiased(int width, int height, float shear, bool inverted);

/// Whether a failure to draw, learn or match a finder template means only that no finder pattern of that size lies
/// there: a template too small or too large for the matcher, or a search too large for its bounds. Any other failure,
/// such as a wrong instruction cap, is the reader's own and goes on to the caller.
bool MeansNoFinderPattern(const EException& failure);

/// How a row or a column of pixels divides between one module and the next.
struct Coverage
{
    int module = 0;
    float share = 1;
    float nextShare = 0;

    bool operator==(const Coverage&) const = default;
};

/// How the pixels along a side of a template divide between the modules: in runs that divide alike, and the run of
/// each pixel.
struct SideCoverage
{
    struct Run
    {
        Coverage coverage;
        int count;
    };
    std::vector<Run> runs;
    std::vector<uint8_t> runOfPixel; ///< A side has at most two runs a module.
};

/// A SideCoverage as drawing reads it.
struct SideView
{
    std::span<const SideCoverage::Run> runs;
    const uint8_t* runOfPixel;
};

/// What drawing a template works in: where the pixels of a side end, in modules, and in which module; the pattern's
/// row with black on either side, and the levels of the runs of columns in that row.
struct TemplateScratch
{
    std::vector<float> ends;
    std::vector<int> endModules;
    std::vector<uint8_t> row;
    std::vector<uint8_t> levels;
};

/// The bounding box of corners that are near the ROI, grown on each side by a share of its size and clipped to the ROI.
DeviceRect SearchWindow(const Corners& corners, float margin, const EBaseROI& roi);

/// True if even the shorter side is more than half as long as the ROI: no symbol with such a pattern would fit.
bool IsTooLargeForFinder(int width, int height, const EBaseROI& roi);

/// False where the middles of a quad's 7 x 7 modules, its corners in turn round it, show no finder pattern: the light
/// ring is no lighter than the rest, or fewer than `leastOnTheirSide` of the 49 lie on their side of the level halfway
/// between the mean of the dark ones and that of the light ones. A template's match costs a hundred times as much, and
/// in noise nearly every candidate fails it. True where a middle lies outside the image, which leaves the judgement to
/// the match.
bool MayBeFinderPattern(const Corners& corners, bool inverted, int leastOnTheirSide, const EROIBW8& roi);

/// False where the mean of the middles of a quad's light ring, as MayBeFinderPattern takes them, is not lighter than
/// that of its core and than that of its dark ring (darker, where the pattern is inverted); true where a middle lies
/// outside the image.
bool LightRingStandsOut(const Corners& corners, bool inverted, const EROIBW8& roi);

/// True where the middles of a quad's 7 x 7 modules, its corners in turn round it, show a finder pattern with one
/// module of its light ring smudged: that module on the dark side of the level halfway between the means of the
/// light ring and of the rest (the light side, where the pattern is inverted), and every other module on its own
/// side. False where a middle lies outside the image.
bool LightRingHasOneDarkModule(const Corners& corners, bool inverted, const EROIBW8& roi);

/// False where a search window cannot hold a pattern of an area in pixels: of the window's pixels, those on the side
/// of its core's colour of the level halfway between the window's darkest and lightest would cover less than half its
/// 33 modules of that colour. A flat window holds none of them. Counting the pixels of a window costs a fiftieth of a
/// template's match there, and on a texture of finder patterns nine in ten of the places that pairs predict for a third
/// are paper or the edge of a neighbour.
bool WindowMayHoldPattern(DeviceRect window, float area, bool inverted, const EROIBW8& roi);

struct FinderMatch
{
    /// In the ROI, whose pixel centres lie at whole coordinates: where the matcher placed the template's point
    /// (width / 2, height / 2), which lies half a pixel beyond the template's middle along both of its axes.
    EPoint centre;
    float angle; ///< In the current unit.
    float score;
    float scaleX = 1;
    float scaleY = 1;
};

/// Where a point of the template lies in the ROI, given by its offset in template pixels from the point that the
/// matcher placed: the offset turned and scaled as the template was found.
EPoint MatchedPoint(const FinderMatch& match, const EPoint& offset);

/// The middle of the matched template in the ROI, where pixel centres lie at whole coordinates as a gauge counts them:
/// the matched point moved back by half a pixel along each of the template's axes.
EPoint TemplateMiddle(const FinderMatch& match);

/// Where the middle of a drawn pattern lies from the template's point (width / 2, height / 2), in template pixels. A
/// sheared template is wider than its pattern, whose rows lie between 0 and the shear from its left side, so that the
/// pattern's middle is not the image's.
EPoint PatternMiddleOffset(int width, int height, float shear);

/// The best match in a window of the ROI, with a matcher that has learnt its template and whose ranges are set.
/// Nothing if its score is too low, if the window is empty or leaves the image, or if the matcher refuses to search.
std::optional<FinderMatch> MatchLearntInWindow(EMatcher& matcher, const EROIBW8& roi, DeviceRect window,
                                               float minScore);

/// The antialiased templates of a read, learnt one after another: a read of noise learns tens of thousands of a few
/// hundred pixels each. A small template is drawn into pixels kept for the next, how the pixels of its sides divide
/// between the modules is worked out once for each length, and a template of too few pixels for the matcher is not
/// drawn at all.
class AntialiasedTemplates
{
public:
    AntialiasedTemplates() = default;
    AntialiasedTemplates(const AntialiasedTemplates&) = delete;
    AntialiasedTemplates& operator=(const AntialiasedTemplates&) = delete;

    /// MatchLearntInWindow with a matcher, its other settings made, that learns the template of
    /// DrawFinderTemplateAntialiased. Nothing also where the matcher refuses the template, or would refuse to search
    /// for it: too few of its pixels would count. Throws as drawing does.
    std::optional<FinderMatch> MatchInWindow(EMatcher& matcher, int width, int height, float shear, bool inverted,
                                             const EROIBW8& roi, DeviceRect window, float minScore);

private:
    /// How a side of a small template divides between the modules, worked out by the first template with that side.
    SideView KeptCoverage(int pixels, SideCoverage& computed);

    /// The pixels that every small template is drawn into, what drawing it works in, and how each length of side
    /// divides: each taken whole by the first template and grown by none after it, for blocks taken now and then
    /// among the read's other stores raise its peak.
    EImageBW8 m_pixels;
    EROIBW8 m_template;
    TemplateScratch m_scratch;
    SideCoverage m_columns, m_rows;
    std::vector<SideCoverage::Run> m_keptRuns; ///< kMostRuns places for each length of side
    std::vector<uint8_t> m_keptRunCounts;      ///< 0 until the side is worked out
    std::vector<uint8_t> m_keptRunOfPixel;     ///< kKeptSide places for each length of side
};

} // namespace Veltrane::Ambrix::ZarnQRCode
