#pragma once

#include "core/VectorTemplate.h"
#include "geometry/EPoint.h"

#include <array>

namespace Veltrane::Ambrix
{

/// What a fitting gauge found at one sampling position. At most one of the three flags is set, and none if there was
/// no transition.
struct SampledPoint
{
    EPoint point;          ///< In the coordinates of the gauge's mother.
    float distance = 0;    ///< To the shape of the last fit that used the sample.
    int side = 0;          ///< +1 outside a fitted circle or rectangle, -1 inside it, 0 on it.
    float area = 0;        ///< Of the selected peak.
    bool valid = false;    ///< It takes part in the fit.
    bool filtered = false; ///< It was removed as an outlier.
    bool clipped = false;  ///< Its position lies in a clipping range.

    /// The distance is positive outside the shape.
    void SetSignedDistance(double signedDistance)
    {
        distance = static_cast<float>(std::abs(signedDistance));
        side = (signedDistance > 0) - (signedDistance < 0);
    }
};

/// Where a measured line ends.
enum class ClippingMode : int32_t
{
    NominalLength = 1, ///< It keeps the nominal length, around the centroid of the samples.
    ValidSamples = 2,  ///< At the first and the last valid sample.
    SearchBand = 3     ///< Where it leaves the search band.
};

/// The settings of a fit that only a model file can change.
class Gauge_PImpl
{
public:
    /// The fewest valid samples for each part of a shape. A gauge of one edge uses the first.
    using MinCounts = std::array<int32_t, 4>;

    /// What a file holds for a count that the gauge does not use.
    static constexpr int32_t kUnused = 0xBADF00D;

    /// Sampling positions that are left out of the fit, both ends included.
    struct Range
    {
        int32_t start = 0;
        int32_t end = 0;
    };

    explicit Gauge_PImpl(const MinCounts& defaults) : m_defaults(defaults), m_minNumFitSamples(defaults) {}

    /// The fewest valid samples for a part. Throws EError_Parameter1OutOfRange for a part outside 0 to 3.
    int GetMinNumFitSamples(int part) const;

    /// Where a measured line ends.
    ClippingMode GetClippingMode() const { return m_clippingMode; }

    /// The clipping ranges.
    const std::vector<Range>& GetRanges() const { return m_ranges; }

    /// Reading where the record is not present, or is too old to hold a setting, restores the default.
    /// Throws EError_BadFileFormat.
    void Serialize(ESerializer& serializer, bool present);

private:
    void InitMinNumFitSamples() { m_minNumFitSamples = m_defaults; }
    void SerializeRanges(ESerializer& serializer);

    MinCounts m_defaults;
    MinCounts m_minNumFitSamples;
    ClippingMode m_clippingMode = ClippingMode::NominalLength;
    std::vector<Range> m_ranges;
};

/// Tells which sampling positions of a measurement lie in a clipping range.
class SampleMask
{
public:
    SampleMask(const Gauge_PImpl& settings, int numSamples);

    /// The sampling position lies in a clipping range. The index must be below the count that the mask was made for.
    bool Excludes(int index) const { return !m_excluded.empty() && m_excluded[index]; }

private:
    ByteArray m_excluded; ///< Empty without ranges.
};

/// The outlier filter of a fitting gauge, with the samples and the statistics of its last measurement.
struct EGauge
{
    VectorTemplate<SampledPoint> m_Samples;

    /// A pass removes the samples that lie farther from the fit than this many times the average distance.
    float m_f32FilteringThreshold = 3;
    uint32_t m_un32NumFilteringPasses = 0;

    uint32_t m_un32NumValidSamples = 0;

    /// Of the valid samples from the last fit.
    float m_f32AverageDistance = 0;

    Gauge_PImpl m_impl;

    explicit EGauge(const Gauge_PImpl::MinCounts& minNumFitSamples) : m_impl(minNumFitSamples) {}
};

} // namespace Veltrane::Ambrix
