#pragma once

#include "core/EImage.h"
#include "qrcode/internal/FinderModules.h"
#include "qrcode/internal/SymbolGeometry.h"

// From three finder patterns to the corners and the version of their symbol.

namespace Veltrane::Ambrix::ZarnQRCode
{

/// What a frame needs to know of a finder pattern, be that a rectangle or a parallelogram.
struct FinderShape
{
    EPoint centre;
    Corners corners;
    EPoint sideX, sideY; ///< Vectors along two neighbouring sides.
    float sizeX, sizeY;
    bool inverted;
};

/// Of the samples of a gauge, those that found a transition and all.
struct SampleCount
{
    int valid = 0;
    int total = 0;
};

/// 1 to 40, or 0 for fewer than 17 modules.
int VersionFromModuleCount(float modules);

/// The first estimate other than 0 that a later one agrees with, or 0.
int VoteOnVersion(const std::array<int, 4>& estimates);

/// The three corners of a symbol that have a finder pattern, and the ways to find the fourth. Their names are those of
/// an upright symbol; a mirrored one is taken for its transpose.
class SymbolFrame
{
public:
    /// The patterns may come in any order.
    explicit SymbolFrame(std::array<FinderShape, 3> patterns);

    /// From the distances between the corners, in modules of the patterns. 0 if no two of four estimates agree.
    int EstimateVersion() const;

    const EPoint& TopLeft() const { return m_corners[kTopLeft]; }

    /// Of the top right pattern, along its base.
    float ModuleSize() const { return m_patterns[kTopRight].sizeX / float{kFinderModules}; }

    /// Where the outer sides of the top right and the bottom left pattern meet.
    EPoint ExtendSides() const;
    EPoint CompleteParallelogram() const;

    /// Measures the two edges that run towards an estimate of the fourth corner, over a share of their length, and
    /// intersects them. The estimate stands if an edge has too few samples. Counts the samples of both edges.
    EPoint MeasureFourthCorner(const EROIBW8& roi, const EPoint& estimate, float share, int minSamples,
                               SampleCount* samples = nullptr) const;

    SymbolGeometry ToGeometry(const EPoint& fourthCorner, int version) const;

private:
    EPoint MeasureEdgesToCorner(const EROIBW8& roi, const EPoint& estimate, float share, int minSamples,
                                SampleCount& samples) const;

    enum Place
    {
        kTopRight,
        kTopLeft,
        kBottomLeft
    };

    std::array<FinderShape, 3> m_patterns;
    std::array<EPoint, 3> m_corners;

    struct Measurement
    {
        const EROIBW8* roi;
        EPoint estimate;
        float share;
        int minSamples;
        EPoint corner;
        SampleCount samples;
    };
    mutable std::array<std::optional<Measurement>, 2> m_lastMeasurements;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
