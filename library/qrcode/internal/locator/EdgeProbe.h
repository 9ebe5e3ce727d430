#pragma once

#include "core/EImage.h"
#include "core/engine/PixelView.h"
#include "gauging/ETransition.h"
#include "qrcode/internal/PlaneGeometry.h"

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
    /// Searches across a pattern have fewer samples: they stay on the stack, and their slopes beyond the threshold
    /// fit in one word.
    static constexpr int kShortProfile = 64;

    /// Throws EError_NoImageAncestor for a ROI that is not attached, as a gauge made on it does.
    explicit EdgeProbe(const EROIBW8& roi);

    const EROIBW8& GetRoi() const { return m_roi; }

    /// From dark to light along the search, or from light to dark.
    void SetRising(bool rising);

    /// The edge along the segment from one point of the ROI to another, in its coordinates, as a gauge centred on
    /// that segment and turned along it finds it. Throws as the gauge does for a search too long.
    std::optional<PlanePoint> Measure(PlanePoint from, PlanePoint to);
    std::optional<EPoint> Measure(const EPoint& from, const EPoint& to);

private:
    /// The pixels of the top image between which the gauge would search.
    DeviceSegment SearchEnds(PlanePoint from, PlanePoint to) const;

    /// True if every sample of the search, and the pixel beyond it across, lies inside the image.
    bool LiesInside(DeviceSegment ends) const;

    /// Where the gauge finds the edge, for a search that does not lie inside.
    std::optional<PlanePoint> MeasureAtBorder(DeviceSegment ends);

    /// Where the samples of a short search lie from its first pixel, and how far each lies across, towards the next
    /// pixel: the same for every search whose ends lie the same step apart. Each is worked out when first asked for.
    class ShortTracks
    {
    public:
        explicit ShortTracks(ptrdiff_t pitch) : m_pitch(pitch) {}

        struct Track
        {
            const int32_t* offsets; ///< From the first pixel.
            const double* shares;   ///< Of the way to the next pixel across.
            ptrdiff_t across;       ///< To that pixel.
        };

        /// Of a step shorter than kShortProfile on either axis. Valid until the next call.
        Track Get(int dx, int dy);

    private:
        static constexpr int kSteps = 2 * kShortProfile - 1; ///< Of each axis, from 1 - kShortProfile on.

        void Add(int dx, int dy);

        ptrdiff_t m_pitch;
        std::vector<int32_t> m_starts = std::vector<int32_t>(kSteps * kSteps, -1); ///< Into both lists, by step.
        // At most one track for each of the kSteps x kSteps steps, of up to kShortProfile samples: 699,000 samples,
        // 8.4 MB, however many searches a read makes.
        std::vector<int32_t> m_offsets;
        std::vector<double> m_shares;
    };

    class StrongestRun;

    /// Where the strongest run of slopes lies, in samples from the start, for a search that lies inside and has at
    /// least kShortProfile samples.
    std::optional<float> FindLong(DeviceSegment ends, int count);

    void Differentiate(std::span<const int32_t> profile, std::span<int32_t> slopes) const;
    std::optional<float> FindStrongestRun(std::span<const int32_t> slopes) const;

    const EROIBW8& m_roi;
    PlanePoint m_origin;
    PixelHandling::PixelView m_image;
    /// The columns and rows that a search inside may reach: all but the last of the image, whose next one across
    /// the search would be missing.
    unsigned m_insideColumns = 0, m_insideRows = 0;
    float m_fromRadians; ///< Of the current angle unit: a gauge takes its angle in it.
    float m_toRadians;
    bool m_rising = true;

    ShortTracks m_tracks;
    ETransition m_transition; ///< For a search that reaches the border of the image.
    std::vector<int32_t> m_longProfile, m_longSlopes;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
