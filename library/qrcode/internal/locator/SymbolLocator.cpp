#include "qrcode/internal/locator/SymbolLocator.h"

#include "qrcode/internal/FinderModules.h"
#include "qrcode/internal/decoder/SymbolFormat.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <utility>

namespace Veltrane::Ambrix::ZarnQRCode
{

std::optional<SymbolGeometry> SymbolLocator::BuildSymbolCandidate(const std::array<FinderShape, 3>& shapes,
                                                                  std::optional<SymbolGeometry>* parallelogram) const
{
    if (parallelogram)
        parallelogram->reset();
    const SymbolFrame frame(shapes);
    const int version = frame.EstimateVersion();
    if (version == 0 || version < m_settings.minVersion || version > m_settings.maxVersion)
        return std::nullopt;

    // The format information lies beside the three patterns, which the estimate of the fourth corner moves by a
    // fraction of a module there: a texture of finder patterns frames thousands of symbols whose format does not read,
    // and measuring the edges towards their fourth corners took a quarter of the read.
    std::optional<SymbolGeometry> completed;
    std::optional<int> completedCorrections;
    if (m_settings.formatCorrections)
    {
        completed = frame.ToGeometry(frame.CompleteParallelogram(), version);
        if (IsNearRoi(completed->corners, m_roi) && !(completedCorrections = m_settings.formatCorrections(*completed)))
            return std::nullopt;
    }
    SymbolGeometry geometry = frame.ToGeometry(EstimateFourthCorner(frame), version);
    if (!IsNearRoi(geometry.corners, m_roi))
        return std::nullopt;

    const EdgeMeasurement edges = GetEdgeMeasurement();
    EPoint& fourthCorner = geometry.corners.back();
    for (int pass = 0; pass < edges.passes; ++pass)
    {
        // A pass that measures nothing leaves the corner where it was, and so would every pass after it.
        const EPoint measured = frame.MeasureFourthCorner(m_roi, fourthCorner, edges.share, edges.minSamples);
        if (measured.X == fourthCorner.X && measured.Y == fourthCorner.Y)
            break;
        fourthCorner = measured;
    }
    if (!IsNearRoi(geometry.corners, m_roi))
        return std::nullopt;

    // Edges that run astray towards the fourth corner, into a shade or a print beside a small symbol, can carry it
    // modules away and distort the whole grid, the format's cells with it: where the format needs two bits more
    // corrected with the measured corner than with the parallelogram's, or cannot be read, the parallelogram frames
    // the symbol. With one bit, perspective that the parallelogram misses lost reads that the measured corner made.
    if (!completedCorrections)
        return geometry;
    const std::optional<int> corrections = m_settings.formatCorrections(geometry);
    if (!corrections || *corrections > *completedCorrections + 1)
        return completed;
    // A small symbol's edges can also lead the corner a few modules astray while its format still reads, and a frame
    // that nearly reads is then read again with the parallelogram's corner: of 1750 scaled and turned photographs, the
    // Basic mode read 7 more and the Improved one 6, none fewer.
    constexpr float kApartModules = 0.25f;
    if (parallelogram && *completedCorrections <= *corrections &&
        completed->corners.back().Distance(geometry.corners.back()) > kApartModules * frame.ModuleSize())
        *parallelogram = completed;
    return geometry;
}

bool SymbolLocator::ReadsNearby(const SymbolGeometry& geometry, const SymbolReader& read)
{
    constexpr float kShift = 0.15f;
    constexpr std::array<std::pair<int, int>, 8> kDirections = {
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    return std::ranges::any_of(kDirections, [&](const std::pair<int, int>& direction) {
        const SymbolGeometry moved = MovedByModules(geometry, kShift * static_cast<float>(direction.first),
                                                    kShift * static_cast<float>(direction.second));
        return read(moved, false) == SymbolRead::Reliable;
    });
}

bool SymbolLocator::IsPartOfReadSymbol(int pattern) const
{
    const EPoint centre = ShapeOf(pattern).centre;
    return std::ranges::any_of(m_readPatterns, [&](const std::pair<EPoint, float>& read) {
        return centre.Distance(read.first) < read.second;
    });
}

void SymbolLocator::RememberReadPatterns(const FinderPatternTriplet& triplet)
{
    for (const int pattern : triplet)
    {
        const FinderShape shape = ShapeOf(pattern);
        m_readPatterns.emplace_back(shape.centre, std::max(shape.sizeX, shape.sizeY) / 2);
    }
}

int SymbolLocator::WayOf(const EPoint& offset)
{
    const float x = offset.X, y = offset.Y, sum = std::abs(x) + std::abs(y);
    if (!(sum > 0) || !std::isfinite(sum))
        return 0;
    // A quarter turn to each side of a square's diamond: 0 to 4 round the circle.
    const float turn = y >= 0 ? (x >= 0 ? y / sum : 1 - x / sum) : (x < 0 ? 2 - y / sum : 3 + x / sum);
    return static_cast<int>(turn * (kWays / 4)) % kWays;
}

bool SymbolLocator::HasPatternBetweenSides(const FinderPatternTriplet& triplet) const
{
    // The corner is the pattern across from the longest side.
    const auto centre = [&](int place) { return ShapeOf(triplet[place]).centre; };
    int corner = 0;
    float longest = -1;
    for (int place = 0; place < 3; ++place)
        if (const float side = centre((place + 1) % 3).Distance(centre((place + 2) % 3)); side > longest)
            longest = side, corner = place;
    return HasPatternBetween(triplet[corner], triplet[(corner + 1) % 3]) ||
           HasPatternBetween(triplet[corner], triplet[(corner + 2) % 3]);
}

float SymbolLocator::MaxPairDistance(float side) const
{
    // The diagonal of the largest symbol wanted, from the centre of a corner pattern to the centre of the one across,
    // in modules of the larger pattern; and half as much again, for a symbol seen in perspective and for patterns
    // measured small.
    constexpr float kLeeway = 1.5f;
    const int version = std::clamp(m_settings.maxVersion, 1, LastVersion(kModel2));
    const float centres = float(ModuleCount(version) - kFinderModules) * std::numbers::sqrt2_v<float>;
    return centres * side / kFinderModules * kLeeway;
}

EPoint PredictionTolerance(const EPoint& way, const EPoint& least)
{
    return {std::max(std::abs(way.X) / 10, least.X), std::max(std::abs(way.Y) / 10, least.Y)};
}

} // namespace Veltrane::Ambrix::ZarnQRCode
