#pragma once

#include "core/EImage.h"
#include "qrcode/EQRCodeTypes.h"
#include "qrcode/internal/detector/FinderPattern.h"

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

private:
    /// Keeps the transitions of every scanned row, or column, and returns the runs found on them.
    std::vector<FinderRun> ScanRows();
    std::vector<FinderRun> ScanColumns();

    const EROIBW8& m_roi;
    int m_scanStep;
    std::vector<ScanLine> m_rows;
    std::vector<ScanLine> m_columns;
    std::vector<FinderPattern> m_patterns;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
