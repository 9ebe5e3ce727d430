#pragma once

#include "core/EImage.h"
#include "core/EVector.h"
#include "core/drawing/DeviceGeometry.h"
#include "geometry/ELine.h"

namespace Veltrane::Ambrix
{

/// What is looked for, from the start of a search segment to its end.
enum ETransitionType : int
{
    ETransitionType_Bw = 0,     ///< An edge from dark to light.
    ETransitionType_Wb = 1,     ///< An edge from light to dark.
    ETransitionType_BwOrWb = 2, ///< Either edge.
    ETransitionType_Bwb = 3,    ///< A bar that is lighter than the threshold.
    ETransitionType_Wbw = 4     ///< A bar that is darker than the threshold.
};

/// Which of the peaks is selected. Among equals the last one wins.
enum ETransitionChoice : int
{
    ETransitionChoice_NthFromBegin = 0, ///< Counted from 0 by the transition index.
    ETransitionChoice_NthFromEnd = 1,
    ETransitionChoice_LargestAmplitude = 2,
    ETransitionChoice_LargestArea = 3,
    ETransitionChoice_Closest = 4, ///< To the middle of the segment.
    ETransitionChoice_All = 5      ///< Every peak is a result, and the first counts as selected.
};

/// The bits that say what a plot shows.
enum EPlotItem : int
{
    EPlotItem_Profile = 1,
    EPlotItem_Derivative = 2, ///< Only for the three edge types.
    EPlotItem_Thresholds = 4,
    EPlotItem_Peaks = 8 ///< All of them for ETransitionChoice_All, else the selected one.
};

/// Sums of grey levels along a segment.
using ProfileVector = EBW32Vector;

/// Slopes of a profile.
using DerivativeVector = EBW32Vector;

/// Finds edges or bars along one segment of a grey image.
///
/// It sums the grey levels across a band around the segment into a profile, smooths that, and for edges takes its
/// derivative. Each run of samples beyond the threshold is a peak, whose centroid gives a sub-pixel position. Setters
/// store without a check, and an unknown type or choice selects nothing.
class ETransition
{
public:
    /// The index that stands for the selected peak.
    static constexpr int kSelected = -1;

    /// The tolerance is in the owner's units, and the angle in the current angle unit.
    explicit ETransition(float tolerance = 10, float angle = 0);

    /// @name The search segment
    /// It lies in the coordinates of the owner, who places it and maps its ends to pixels. The tolerance is half its
    /// length.
    /// @{
    /// The segment, in the owner's coordinates; the tolerance in its units and the angle in the current angle unit.
    ELine& GetSegment() { return m_segment; }
    const ELine& GetSegment() const { return m_segment; }
    void SetTolerances(float tolerance, float angle);
    float GetTolerance() const { return m_segment.GetHalfLength(); }
    float GetToleranceAngle() const { return m_segment.GetAngle(); }
    void Scale(float factor) { m_segment.Magnify(factor); }
    /// @}

    /// @name Settings
    /// @{
    /// What is looked for, which peak is selected, and its number for the two Nth choices.
    ETransitionType GetTransitionType() const { return m_type; }
    void SetTransitionType(ETransitionType type) { m_type = type; }
    ETransitionChoice GetTransitionChoice() const { return m_choice; }
    void SetTransitionChoice(ETransitionChoice choice) { m_choice = choice; }
    uint32_t GetTransitionIndex() const { return m_index; }
    void SetTransitionIndex(uint32_t index) { m_index = index; }

    /// In grey levels: for edges, of the difference between the two neighbours of a sample.
    uint32_t GetThreshold() const { return m_threshold; }
    void SetThreshold(uint32_t threshold) { m_threshold = threshold; }

    /// The least that a peak must rise beyond the threshold at its extreme, in grey levels, and in sum over its
    /// samples, in grey levels times samples.
    uint32_t GetMinAmplitude() const { return m_minAmplitude; }
    void SetMinAmplitude(uint32_t amplitude) { m_minAmplitude = amplitude; }
    uint32_t GetMinArea() const { return m_minArea; }
    void SetMinArea(uint32_t area) { m_minArea = area; }

    /// The pixels that are summed across the segment, and the samples that are summed along it.
    uint32_t GetThickness() const { return m_thickness; }
    void SetThickness(uint32_t thickness) { m_thickness = thickness; }
    uint32_t GetSmoothing() const { return m_smoothing; }
    void SetSmoothing(uint32_t smoothing) { m_smoothing = smoothing; }

    /// Turns the segment onto the nearer axis of the image.
    bool GetHVConstraint() const { return m_hvConstraint; }
    void SetHVConstraint(bool on) { m_hvConstraint = on; }

    /// A thick band is summed at right angles to the segment, rather than along a row or a column.
    bool GetRectangularSamplingArea() const { return m_rectangularSamplingArea; }
    void SetRectangularSamplingArea(bool on) { m_rectangularSamplingArea = on; }

    /// Runs that touch an end of the profile count as peaks.
    bool GetKeepFirstAndLastIncompletePeak() const { return m_keepIncompletePeaks; }
    void SetKeepFirstAndLastIncompletePeak(bool on) { m_keepIncompletePeaks = on; }
    /// @}

    /// The most samples of one profile: 1,048,576, a search over many times the diagonal of any image.
    static constexpr int64_t kMaxSearchLength = int64_t{1} << 20;

    /// Measures between two pixels of the ROI's top image, all of which may be read. Samples outside it repeat the
    /// nearest one inside. A segment that misses the image, or has a coordinate beyond 2^24, gives no peaks.
    /// Throws EError_NoImageAncestor, EError_ZeroTransitionThickness, EError_GaugeSearchTooLong for a profile of more
    /// than kMaxSearchLength samples, or EError_NotEnoughMemory if thickness times smoothing gives sums that the
    /// profile cannot hold.
    void Measure(const EROIBW8* roi, int x0, int y0, int x1, int y1);

    /// The samples of the profile that Measure would take between these pixels, after the H/V constraint: 0 for a
    /// segment that it cannot sample.
    int64_t CountSearchSamples(DeviceSegment ends) const;

    /// Turns a segment about its middle onto the nearer axis. It keeps its sense and, to within 2 pixels, its length.
    static void ApplyHVConstraint(int& x0, int& y0, int& x1, int& y1);

    /// @name Results
    /// @{
    /// A peak is selected, and the number of peaks that were found.
    bool HasValidPoint() const { return m_selectedPeak >= 0; }
    int GetNumMeasuredPoints() const { return m_peaks.GetNumElements(); }

    /// These two throw EError_NoValidTransitionPoint if no peak is selected, whatever the index, and else
    /// EError_Parameter1OutOfRange. The point is in pixels of the top image.
    EPeak GetMeasuredPeak(int index = kSelected) const;
    EPoint GetMeasuredPoint(int index = kSelected) const;

    /// In the order of their positions, selected or not.
    const EPeakVector& GetPeaks() const { return m_peaks; }

    /// The peaks that are the result: all of them for ETransitionChoice_All, else the selected one if there is one.
    std::vector<int> GetChosenPeaks() const;

    /// In pixels, from the segment to one edge of the band that was last sampled as a rectangle.
    DevicePoint GetBandHalfExtent() const { return m_bandHalfExtent; }
    /// @}

    /// @name The steps of a measurement, for an owner who makes the profile
    /// @{
    /// The sums along the segment, one for each sample.
    ProfileVector& GetProfile() { return m_profile; }
    const ProfileVector& GetProfile() const { return m_profile; }

    /// Its elements are signed.
    const DerivativeVector& GetDerivative() const { return m_derivative; }

    /// The number of pixels in each sum of the profile, at least 1.
    int GetProfileScale() const { return m_profileScale; }
    void SetProfileScale(int scale) { m_profileScale = scale < 1 ? 1 : scale; }

    /// Central differences, and one-sided ones at both ends.
    void ComputeDerivative();

    /// Replaces the peaks by the runs of a vector below the low or above the high threshold, both for one pixel and
    /// of at most 32 bits and a sign, and selects one of them.
    void FindPeaks(const EBW32Vector& values, int64_t lowThreshold, int64_t highThreshold);
    /// @}

    /// Draws EPlotItem bits of the last measurement into a rectangle of the display, with the current pen. Thresholds
    /// and peaks are drawn on the scales of the graphs as they were last plotted.
    void Plot(EDrawAdapter* adapter, int items, float width, float height, float orgX = 0, float orgY = 0);

    /// Draws a pictogram of the type and the sense beside a segment of the display.
    void DrawTypeIcon(EDrawAdapter* adapter, int x0, int y0, int x1, int y1) const;

    /// The settings and the segment. The version is the model file's. Throws EError_UnsupportedShapeVersion.
    void Serialize(ESerializer& serializer, int version);

private:
    bool SeeksEdges() const { return m_type >= ETransitionType_Bw && m_type <= ETransitionType_BwOrWb; }

    void SmoothProfile();
    void FindPeaksOfType();
    void AddPeak(const EBW32Vector& values, int start, int end, int64_t threshold);
    int SelectPeak() const;
    void PlotThresholds(EDrawAdapter& adapter) const;

    ELine m_segment;
    ETransitionType m_type = ETransitionType_BwOrWb;
    ETransitionChoice m_choice = ETransitionChoice_LargestAmplitude;
    uint32_t m_index = 0;
    uint32_t m_threshold = 20;
    uint32_t m_minAmplitude = 10;
    uint32_t m_minArea = 0;
    uint32_t m_thickness = 1;
    uint32_t m_smoothing = 1;
    bool m_hvConstraint = false;
    bool m_rectangularSamplingArea = true;
    bool m_keepIncompletePeaks = false;

    DeviceSegment m_ends;
    DevicePoint m_bandHalfExtent;
    ProfileVector m_profile;
    int m_profileScale = 1;
    DerivativeVector m_derivative;
    EPeakVector m_peaks;
    int m_selectedPeak = -1;
    bool m_plottedProfileLast = false;

    // Working memory, kept so that a repeated measurement allocates nothing.
    PodArray<ptrdiff_t> m_bandOffsets;
    PodArray<int64_t> m_prefixSums;
};

} // namespace Veltrane::Ambrix
