#pragma once

#include "core/EImage.h"
#include "core/engine/PixelView.h"
#include "gauging/ETransition.h"

#include <optional>
#include <span>
#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// Finds the strongest edge of one sense along a segment of a ROI, bit for bit where a point gauge made on the ROI
/// finds it, with the gauge's settings but for the largest amplitude chosen. It places the search without the shape
/// that places a gauge, and samples a search that lies inside the image without the general clipping: an outline
/// takes tens of short searches, and the shape's frames, transforms and locks, and the clipping, cost several times
/// the sampling itself.
class EdgeProbe
{
public:
    /// Throws EError_NoImageAncestor for a ROI that is not attached, as a gauge made on it does.
    explicit EdgeProbe(const EROIBW8& roi);

    const EROIBW8& GetRoi() const { return m_roi; }

    /// From dark to light along the search, or from light to dark.
    void SetRising(bool rising);

    /// The edge along the segment from one point of the ROI to another, in its coordinates, as a gauge centred on
    /// that segment and turned along it finds it. Throws as the gauge does for a search too long.
    std::optional<EPoint> Measure(const EPoint& from, const EPoint& to);

private:
    /// The pixels of the top image between which the gauge would search.
    DeviceSegment SearchEnds(const ELine& search) const;

    /// The same pixels, without the gauge's angle, where no end lies near enough to a border between two pixels for
    /// the angle's rounding to tell.
    std::optional<DeviceSegment> QuickSearchEnds(const EPoint& from, const EPoint& to) const;

    /// True if every sample of the search, and the pixel beyond it across, lies inside the image.
    bool LiesInside(DeviceSegment ends) const;

    /// The place of the strongest edge as a share of the way from the start to the end, for a search that lies
    /// inside.
    std::optional<double> FindInside(DeviceSegment ends);

    /// Searches across a pattern are shorter.
    static constexpr size_t kShortProfile = 64;

    class ProfileSampler;
    class StrongestRun;

    void SampleInside(DeviceSegment ends, std::span<int32_t> profile) const;
    void Differentiate(std::span<const int32_t> profile, std::span<int32_t> slopes) const;
    /// Where the strongest run of slopes lies, in samples from the start, for a search that lies inside and has fewer
    /// than kShortProfile samples, or on the slopes of any other.
    std::optional<float> FindShort(DeviceSegment ends, int count) const;
    std::optional<float> FindStrongestRun(std::span<const int32_t> slopes) const;

    const EROIBW8& m_roi;
    EPoint m_origin;
    PixelHandling::PixelView m_image;
    float m_fromRadians; ///< Of the current angle unit: a gauge takes its angle in it.
    float m_toRadians;
    bool m_rising = true;

    ETransition m_transition; ///< For a search that reaches the border of the image.
    std::vector<int32_t> m_longProfile, m_longSlopes;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
