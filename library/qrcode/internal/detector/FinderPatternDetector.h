#pragma once

#include "core/EImage.h"
#include "qrcode/EQRCodeTypes.h"
#include "qrcode/internal/detector/FinderPattern.h"
#include "qrcode/internal/detector/PackedScanLine.h"

#include <span>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The pixels from one scanned line of a ROI to the next.
int ScanStep(EQRCodeScanPrecision precision, const EBaseROI& roi);

/// Scans the rows and columns of a ROI for finder patterns, and keeps their transitions for the locators. Coordinates
/// are those of the ROI, counted from the centre of its first pixel.
class FinderPatternDetector
{
public:
    /// Throws EError_NoImageAncestor.
    FinderPatternDetector(const EROIBW8& roi, int scanStep, float minPatternIsotropy);

    const EROIBW8& GetRoi() const { return m_roi; }
    const std::vector<FinderPattern>& GetFinderPatterns() const { return m_patterns; }

    /// The position of the transition of one sense that is nearest to a point, on the scanned line at or just before
    /// the point. Nothing if it is farther away than the tolerance, or the point lies beyond the lines.
    std::optional<float> FindRowTransition(const EPoint& point, bool rising, float tolerance) const;
    std::optional<float> FindColumnTransition(const EPoint& point, bool rising, float tolerance) const;

    /// What FindRowTransition, or FindColumnTransition, finds for each of several points, into as many results. Where
    /// a point looks on the same line for the same position as the point before it, the lookup is not made again.
    void FindRowTransitions(std::span<const EPoint> points, bool rising, float tolerance,
                            std::span<std::optional<float>> found) const;
    void FindColumnTransitions(std::span<const EPoint> points, bool rising, float tolerance,
                               std::span<std::optional<float>> found) const;

private:
    /// Keeps the transitions of every scanned column, and gives the runs found on them.
    ColumnRunIndex ScanColumns();

    /// Keeps the transitions of every scanned row, crosses the runs of each with those of the columns as the row is
    /// scanned, and merges the crossings. So neither the row runs nor the crossings are ever held all at once. Where
    /// there are starts, runs are searched for only where they allow.
    std::vector<FinderPattern> ScanRows(ColumnRunIndex& columnRuns, const RunStartGrid* rowStarts,
                                        float minPatternIsotropy);

    const EROIBW8& m_roi;
    int m_scanStep;
    std::vector<PackedScanLine> m_rows;    ///< One per scanned row.
    std::vector<PackedScanLine> m_columns; ///< One per scanned column.
    std::vector<FinderPattern> m_patterns; ///< No more than one per crossing of a row run and a column run.
};

} // namespace Veltrane::Ambrix::ZarnQRCode
