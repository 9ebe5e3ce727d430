#include "qrcode/internal/detector/FinderPatternDetector.h"

#include "core/Rounding.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "core/engine/PixelView.h"
#include "gauging/RoiCompatibleGauges.h"
#include "gauging/internal/SearchSegment.h"
#include "qrcode/internal/detector/ProfileEdges.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr DeviceSize kLargestFineField{640, 480};

enum class Lines
{
    Rows,
    Columns
};

int LineCount(const EROIBW8& roi, Lines lines, int step)
{
    return ((lines == Lines::Rows ? roi.GetHeight() : roi.GetWidth()) + step - 1) / step;
}

/// Samples the search of a point gauge one pixel wide, which the H/V constraint lays along a row or a column, as its
/// measurement does, and gives the pixels between which it lies. Throws EError_GaugeSearchTooLong.
DeviceSegment SampleSearch(const EPointGauge& gauge, const PixelView& image, ProfileVector& profile)
{
    const ETransition& transition = gauge.GetTransition();
    DeviceSegment ends = RoundToPixels(gauge, transition.GetSegment());
    const int64_t samples = transition.CountSearchSamples(ends);
    Check(samples <= ETransition::kMaxSearchLength, EError_GaugeSearchTooLong);
    ETransition::ApplyHVConstraint(ends.x0, ends.y0, ends.x1, ends.y1);
    profile.Empty();
    if (!image.IsEmpty() && samples > 0)
        SampleAxisProfile(image, ends, profile);
    return ends;
}

/// Measures every scanned line with one gauge and hands its transitions on, line by line. The gauge places each search
/// and holds the settings; the line is sampled as its measurement samples it, but the edges are found by a
/// ProfileEdgeFinder, which finds the same peaks without a branch on each sample that noise would make unforeseeable.
template <class OnLine>
void Scan(const EROIBW8& roi, Lines lines, int step, OnLine&& onLine)
{
    const bool alongX = lines == Lines::Rows;
    const float halfLength = static_cast<float>(alongX ? roi.GetWidth() : roi.GetHeight()) / 2;
    ERoiCompatiblePointGauge gauge(&roi);
    gauge.SetTolerances(halfLength, Zarn::FromRadians(alongX ? 0 : kQuarterTurn));
    gauge.SetHVConstraint(true);
    gauge.SetThickness(1); // Single pixels, unsmoothed, as the edge finder needs them.
    gauge.SetSmoothing(1);

    const ETransition& transition = gauge.GetTransition();
    const EdgeThresholds thresholds{transition.GetThreshold(), transition.GetMinAmplitude(), transition.GetMinArea(),
                                    transition.GetKeepFirstAndLastIncompletePeak()};
    const PixelView image(*roi.GetTopParent());
    // The gauge hangs from no shape, so its local coordinates are those of the top image: a point of a line differs
    // from the ROI's by its origin alone.
    const float origin = static_cast<float>(alongX ? roi.GetTotalOrgX() : roi.GetTotalOrgY());

    ProfileVector profile; // Of one line, reused for the next.
    ProfileEdgeFinder finder;
    std::vector<ProfileEdge> edges; // Of one line.
    ScanLine transitions;           // Of one line.
    for (int line = 0; line < (alongX ? roi.GetHeight() : roi.GetWidth()); line += step)
    {
        gauge.SetCenter(alongX ? EPoint(halfLength, float(line)) : EPoint(float(line), halfLength));
        const DeviceSegment ends = SampleSearch(gauge, image, profile);
        edges.clear();
        finder.Find(profile, thresholds, edges);

        // Where the transition reports its points: between the ends, at the share of the profile's length.
        const double start = alongX ? ends.x0 : ends.y0, end = alongX ? ends.x1 : ends.y1;
        const double length = std::max(profile.GetNumElements() - 1, 1);
        transitions.resize(edges.size());
        if (start == 0 && end == length)
        {
            // Then the point is the centre itself: the share times the length comes within two ulps of a double of
            // the centre, a float, and so rounds back to it.
            for (std::size_t i = 0; i < edges.size(); ++i)
                transitions[i] = {edges[i].centre - origin, edges[i].rising};
        }
        else
            for (std::size_t i = 0; i < edges.size(); ++i)
            {
                const double share = edges[i].centre / length;
                transitions[i] = {static_cast<float>(start + share * (end - start)) - origin, edges[i].rising};
            }
        onLine(line, transitions);
    }
}

/// The scanned line at or just before a coordinate across the lines, if there is one.
const PackedScanLine* LineAt(const std::vector<PackedScanLine>& lines, int step, float across)
{
    const int line = FloorToInt(across + 0.5f);
    return line < 0 || line / step >= std::ssize(lines) ? nullptr : &lines[line / step];
}

/// The extent is the length of the lines, which guides the lookup.
std::optional<float> FindTransition(const PackedScanLine* line, float along, bool rising, float tolerance, int extent)
{
    return line ? line->FindNearest(along, rising, tolerance, along / static_cast<float>(extent)) : std::nullopt;
}

/// FindTransition for each point, on rows where alongX holds and on columns otherwise; a point that looks on the line
/// and at the place of the point before it takes its result.
void FindTransitions(const std::vector<PackedScanLine>& lines, int step, std::span<const EPoint> points, bool alongX,
                     bool rising, float tolerance, int extent, std::span<std::optional<float>> found)
{
    const PackedScanLine* previous = nullptr;
    float previousAlong = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const float across = alongX ? points[i].Y : points[i].X, along = alongX ? points[i].X : points[i].Y;
        const PackedScanLine* line = LineAt(lines, step, across);
        found[i] = i > 0 && line && line == previous && along == previousAlong
                       ? found[i - 1]
                       : FindTransition(line, along, rising, tolerance, extent);
        previous = line;
        previousAlong = along;
    }
}

} // namespace

int ScanStep(EQRCodeScanPrecision precision, const EBaseROI& roi)
{
    const bool isLarge = roi.GetWidth() > kLargestFineField.width || roi.GetHeight() > kLargestFineField.height;
    return precision == EQRCodeScanPrecision_Coarse || (precision == EQRCodeScanPrecision_Automatic && isLarge) ? 2 : 1;
}

FinderPatternDetector::FinderPatternDetector(const EROIBW8& roi, int scanStep, float minPatternIsotropy)
    : m_roi(roi), m_scanStep(scanStep)
{
    ColumnRunIndex columnRuns = ScanColumns();

    // Most runs of a row cross no column run, and need not be found. Where the column runs are many, as in noise, a
    // grid of where a row run must start to cross one spares half of the search of the rows. It is made only where it
    // takes no more than a third of the room of the column runs, which the later stages of a read of so busy a
    // region outgrow; elsewhere the rows are searched whole, as they cost little.
    std::optional<RunStartGrid> rowStarts;
    if (3 * RunStartGrid::Bytes(m_roi.GetWidth(), m_roi.GetHeight(), m_scanStep) <= columnRuns.Bytes())
    {
        rowStarts.emplace(m_roi.GetWidth(), m_roi.GetHeight(), m_scanStep);
        columnRuns.MarkCrossingStarts(minPatternIsotropy, *rowStarts);
    }
    m_patterns = ScanRows(columnRuns, rowStarts ? &*rowStarts : nullptr, minPatternIsotropy);
}

ColumnRunIndex FinderPatternDetector::ScanColumns()
{
    ColumnRunIndex index;
    std::vector<FinderRun> runs; // Of one column.
    m_columns.reserve(LineCount(m_roi, Lines::Columns, m_scanStep));
    Scan(m_roi, Lines::Columns, m_scanStep, [&](int line, const ScanLine& transitions) {
        m_columns.emplace_back(transitions);
        runs.clear();
        FindRuns(transitions, line, runs);
        index.AddColumn(runs);
    });
    return index;
}

std::vector<FinderPattern> FinderPatternDetector::ScanRows(ColumnRunIndex& columnRuns, const RunStartGrid* rowStarts,
                                                           float minPatternIsotropy)
{
    PatternMerger merger({0, 0}, {float(m_roi.GetWidth()), float(m_roi.GetHeight())});
    std::vector<FinderRun> runs;          // Of one row.
    std::vector<FinderPattern> crossings; // Of one run.
    std::vector<int> candidates;          // Of one row.
    m_rows.reserve(LineCount(m_roi, Lines::Rows, m_scanStep));
    Scan(m_roi, Lines::Rows, m_scanStep, [&](int line, const ScanLine& transitions) {
        m_rows.emplace_back(transitions);
        runs.clear();
        if (rowStarts)
            FindRuns(transitions, line, *rowStarts, candidates, runs);
        else
            FindRuns(transitions, line, runs);
        for (const FinderRun& run : runs)
        {
            crossings.clear();
            columnRuns.Cross(run, minPatternIsotropy, crossings);
            for (const FinderPattern& crossing : crossings)
                merger.Add(crossing);
        }
    });
    return merger.TakePatterns();
}

std::optional<float> FinderPatternDetector::FindRowTransition(const EPoint& point, bool rising, float tolerance) const
{
    return FindTransition(LineAt(m_rows, m_scanStep, point.Y), point.X, rising, tolerance, m_roi.GetWidth());
}

std::optional<float> FinderPatternDetector::FindColumnTransition(const EPoint& point, bool rising,
                                                                 float tolerance) const
{
    return FindTransition(LineAt(m_columns, m_scanStep, point.X), point.Y, rising, tolerance, m_roi.GetHeight());
}

void FinderPatternDetector::FindRowTransitions(std::span<const EPoint> points, bool rising, float tolerance,
                                               std::span<std::optional<float>> found) const
{
    FindTransitions(m_rows, m_scanStep, points, true, rising, tolerance, m_roi.GetWidth(), found);
}

void FinderPatternDetector::FindColumnTransitions(std::span<const EPoint> points, bool rising, float tolerance,
                                                  std::span<std::optional<float>> found) const
{
    FindTransitions(m_columns, m_scanStep, points, false, rising, tolerance, m_roi.GetHeight(), found);
}

} // namespace Veltrane::Ambrix::ZarnQRCode
