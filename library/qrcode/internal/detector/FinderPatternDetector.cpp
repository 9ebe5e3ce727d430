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

std::vector<ScanLine> Scan(const EROIBW8& roi, Lines lines, int step)
{
    const bool alongX = lines == Lines::Rows;
    const float halfLength = static_cast<float>(alongX ? roi.GetWidth() : roi.GetHeight()) / 2;
    ERoiCompatiblePointGauge gauge(&roi);
    gauge.SetTolerances(halfLength, Zarn::FromRadians(alongX ? 0 : kQuarterTurn));
    gauge.SetHVConstraint(true);

    std::vector<ScanLine> scanned;
    for (int line = 0; line < (alongX ? roi.GetHeight() : roi.GetWidth()); line += step)
    {
        gauge.SetCenter(alongX ? EPoint(halfLength, float(line)) : EPoint(float(line), halfLength));
        gauge.Measure(&roi);
        ScanLine& transitions = scanned.emplace_back(gauge.GetNumMeasuredPoints());
        for (int i = 0; i < std::ssize(transitions); ++i)
        {
            const EPoint point = gauge.GetMeasuredPoint(i);
            transitions[i] = {alongX ? point.X : point.Y, gauge.GetMeasuredPeak(i).amplitude > 0};
        }
    }
    return scanned;
}

std::vector<FinderRun> RunsOf(const std::vector<ScanLine>& lines, int step)
{
    std::vector<FinderRun> runs;
    for (int i = 0; i < std::ssize(lines); ++i)
        FindRuns(lines[i], i * step, runs);
    return runs;
}

std::optional<float> FindTransition(const std::vector<ScanLine>& lines, int step, float across, float along,
                                    bool rising, float tolerance)
{
    const int line = FloorToInt(across + 0.5f);
    if (line < 0 || line / step >= std::ssize(lines))
        return std::nullopt;
    const ScanLine& transitions = lines[line / step];
    const std::optional<int> index = FindNearestTransition(transitions, 0, along, rising, tolerance);
    return index ? std::optional(transitions[*index].position) : std::nullopt;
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
    const std::vector<FinderRun> rowRuns = ScanRows(), columnRuns = ScanColumns();
    m_patterns = MergeCrossings(CrossRuns(rowRuns, columnRuns, minPatternIsotropy));
}

std::vector<FinderRun> FinderPatternDetector::ScanRows()
{
    m_rows = Scan(m_roi, Lines::Rows, m_scanStep);
    return RunsOf(m_rows, m_scanStep);
}

std::vector<FinderRun> FinderPatternDetector::ScanColumns()
{
    m_columns = Scan(m_roi, Lines::Columns, m_scanStep);
    return RunsOf(m_columns, m_scanStep);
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
