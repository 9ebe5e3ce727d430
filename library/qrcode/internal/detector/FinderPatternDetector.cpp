#include "qrcode/internal/detector/FinderPatternDetector.h"

#include "core/Rounding.h"
#include "core/Zarn.h"
#include "gauging/RoiCompatibleGauges.h"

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

/// Measures every scanned line with one gauge and hands its transitions on, line by line.
template <class OnLine>
void Scan(const EROIBW8& roi, Lines lines, int step, OnLine&& onLine)
{
    const bool alongX = lines == Lines::Rows;
    const float halfLength = static_cast<float>(alongX ? roi.GetWidth() : roi.GetHeight()) / 2;
    ERoiCompatiblePointGauge gauge(&roi);
    gauge.SetTolerances(halfLength, Zarn::FromRadians(alongX ? 0 : kQuarterTurn));
    gauge.SetHVConstraint(true);

    // The gauge hangs from no shape, so its local coordinates are those of the top image, and its points are taken
    // from its transition without a mapping each: they differ from those of the ROI by its origin alone.
    const ETransition& edges = gauge.GetTransition();
    const float origin = static_cast<float>(alongX ? roi.GetTotalOrgX() : roi.GetTotalOrgY());

    ScanLine transitions; // Of one line, reused for the next.
    for (int line = 0; line < (alongX ? roi.GetHeight() : roi.GetWidth()); line += step)
    {
        gauge.SetCenter(alongX ? EPoint(halfLength, float(line)) : EPoint(float(line), halfLength));
        gauge.Measure(&roi);
        const EPeakVector& peaks = edges.GetPeaks();
        transitions.resize(peaks.size());
        for (int i = 0; i < std::ssize(transitions); ++i)
        {
            const EPoint point = edges.GetMeasuredPoint(i);
            transitions[i] = {(alongX ? point.X : point.Y) - origin, peaks[i].amplitude > 0};
        }
        onLine(line, transitions);
    }
}

std::optional<float> FindTransition(const std::vector<PackedScanLine>& lines, int step, float across, float along,
                                    bool rising, float tolerance)
{
    const int line = FloorToInt(across + 0.5f);
    if (line < 0 || line / step >= std::ssize(lines))
        return std::nullopt;
    return lines[line / step].FindNearest(along, rising, tolerance);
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
    m_patterns = ScanRows(columnRuns, minPatternIsotropy);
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

std::vector<FinderPattern> FinderPatternDetector::ScanRows(ColumnRunIndex& columnRuns, float minPatternIsotropy)
{
    PatternMerger merger({0, 0}, {float(m_roi.GetWidth()), float(m_roi.GetHeight())});
    std::vector<FinderRun> runs;          // Of one row.
    std::vector<FinderPattern> crossings; // Of one run.
    m_rows.reserve(LineCount(m_roi, Lines::Rows, m_scanStep));
    Scan(m_roi, Lines::Rows, m_scanStep, [&](int line, const ScanLine& transitions) {
        m_rows.emplace_back(transitions);
        runs.clear();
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
    return FindTransition(m_rows, m_scanStep, point.Y, point.X, rising, tolerance);
}

std::optional<float> FinderPatternDetector::FindColumnTransition(const EPoint& point, bool rising,
                                                                 float tolerance) const
{
    return FindTransition(m_columns, m_scanStep, point.X, point.Y, rising, tolerance);
}

} // namespace Veltrane::Ambrix::ZarnQRCode
