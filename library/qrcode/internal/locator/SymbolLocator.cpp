#include "qrcode/internal/locator/SymbolLocator.h"

#include <set>

namespace Veltrane::Ambrix::ZarnQRCode
{

std::vector<SymbolGeometry> SymbolLocator::Locate()
{
    std::vector<SymbolGeometry> geometries;
    for (const FinderPatternTriplet& triplet : FindTriplets(ConfirmPatterns()))
        if (const std::optional<SymbolGeometry> geometry = BuildSymbolCandidate(triplet))
            geometries.push_back(*geometry);
    return geometries;
}

// Patterns that a search appends can be the third of later pairs, but form no pairs of their own.
std::vector<SymbolLocator::FinderPatternTriplet> SymbolLocator::FindTriplets(int patternCount)
{
    std::vector<FinderPatternTriplet> triplets;
    std::set<std::set<int>> seen;
    for (int first = 0; first < patternCount; ++first)
        for (int second = first + 1; second < patternCount; ++second)
            for (const int third : FindThirds(first, second))
                if (third != first && third != second && seen.insert({first, second, third}).second)
                    triplets.push_back({first, second, third});
    return triplets;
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
