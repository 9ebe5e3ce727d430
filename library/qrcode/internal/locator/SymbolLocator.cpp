#include "qrcode/internal/locator/SymbolLocator.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

std::vector<SymbolGeometry> SymbolLocator::BuildSymbolCandidates(
    const std::vector<FinderPatternTriplet>& triplets) const
{
    std::vector<SymbolGeometry> geometries;
    for (const FinderPatternTriplet& triplet : triplets)
        if (const std::optional<SymbolGeometry> geometry = BuildSymbolCandidate(triplet))
            geometries.push_back(*geometry);
    return geometries;
}

std::optional<SymbolGeometry> SymbolLocator::BuildSymbolCandidate(const FinderPatternTriplet& triplet) const
{
    const SymbolFrame frame({ShapeOf(triplet[0]), ShapeOf(triplet[1]), ShapeOf(triplet[2])});
    const int version = frame.EstimateVersion();
    if (version == 0 || version < m_settings.minVersion || version > m_settings.maxVersion)
        return std::nullopt;

    SymbolGeometry geometry = frame.ToGeometry(EstimateFourthCorner(frame), version);
    if (!IsNearRoi(geometry.corners, m_roi))
        return std::nullopt;

    const EdgeMeasurement edges = GetEdgeMeasurement();
    EPoint& fourthCorner = geometry.corners.back();
    fourthCorner = frame.MeasureFourthCorner(m_roi, fourthCorner, edges.share, edges.minSamples);
    return IsNearRoi(geometry.corners, m_roi) ? std::optional(geometry) : std::nullopt;
}

EPoint PredictionTolerance(const EPoint& way, const EPoint& least)
{
    return {std::max(std::abs(way.X) / 10, least.X), std::max(std::abs(way.Y) / 10, least.Y)};
}

} // namespace Veltrane::Ambrix::ZarnQRCode
