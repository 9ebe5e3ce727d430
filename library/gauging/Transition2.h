#pragma once

#include "core/EImage.h"
#include "core/PodArray.h"
#include "geometry/ELine.h"

namespace Veltrane::Ambrix
{

/// Which slopes take part, from the start of the segment to its end.
enum class PolaritySelection : int32_t
{
    Rising = 0,
    Falling = 1,
    Both = 2
};

/// The order in which the picking index counts the transitions.
enum class PickingMode : int32_t
{
    All = 0, ///< As FromStart, but a gauge shows every transition and its daughters follow none.
    FromStart = 1,
    FromEnd = 2,
    Closest = 3, ///< To the middle of the segment.
    BestScore = 4
};

/// What a Transition2 looks for. Thresholds are in grey levels, for one row of the band. Nothing is checked until it
/// is used.
struct Transition2Settings
{
    /// Pixels across the segment.
    uint32_t m_un32Thickness = 10;
    PolaritySelection m_ePolaritySelection = PolaritySelection::Both;

    /// The samples that a slope is fitted to, from 2 to 5. Automatic: half the expected width, plus 1.
    bool m_bAutoSlopeFilter = true;
    uint32_t m_un32SlopeFilterSize = 2;

    /// Slopes above it form runs. Automatic: the range of the profile, spread over at most 64 samples.
    bool m_bAutoSlopeThreshold = true;
    uint32_t m_un32SlopeThreshold = 15;

    /// The least that the slopes of a run must add up to. Automatic: 16.
    bool m_bAutoContrastThreshold = true;
    uint32_t m_un32ContrastThreshold = 15;

    /// A deeper valley among its slopes splits a run. Automatic: the slope threshold.
    bool m_bAutoSplittingDetection = true;
    uint32_t m_un32SplittingDetectionThreshold = 10;

    /// From 0 to 1: the higher it is, the more a run loses of its gentler slopes.
    float m_f32TrimmingLevel = 0.5f;

    /// Runs of one polarity are joined across a gap shorter than this many expected widths.
    float minimumSteadyGap = 1;

    /// Locates a run with several peaks at the highest, rather than at its centroid.
    bool m_bMaxSlope = false;

    /// In samples; the location counts from the middle of the segment.
    uint32_t expectedWidth = 5;
    float expectedLocation = 0;

    /// The relative deviation at which a score falls to 0: from the range of the profile, from the expected width, and
    /// from the expected location in tolerances. With 0 the criterion is left out.
    float m_f32ContrastRanking = 1;
    float m_f32WidthRanking = 10;
    float m_f32LocationRanking = 10;

    /// How many of the best transitions are kept; 0 keeps all.
    uint32_t m_un32SkimmingCount = 0;

    PickingMode m_ePickingMode = PickingMode::All;
    uint32_t m_un32PickingIndex = 0;

    bool operator==(const Transition2Settings&) const = default;
};

/// One transition. Grey levels are for one row of the band.
struct Transition2Candidate
{
    int width = 0;       ///< In samples.
    int polarity = 0;    ///< +1 rising, -1 falling.
    float amplitude = 0; ///< The sum of its slopes.
    float maxSlope = 0;
    float location = 0; ///< In samples from the middle of the profile; negative towards the start.
    float score = 0;    ///< Above 0, and 1 if all is as expected.
};

/// Finds the edges along one segment of a grey image, and ranks them by how well they meet what is expected.
///
/// It sums a band around the segment into a profile, fits slopes to that, and groups the steep ones into runs. The
/// runs are split, trimmed and joined, and each that remains is a transition.
class Transition2
{
public:
    using Candidates = PodArray<Transition2Candidate>;

    /// The index that stands for the picked transition.
    static constexpr int kPicked = -1;

    /// The default settings. The tolerance is in the owner's units, and the angle in the current angle unit.
    explicit Transition2(float tolerance = 20, float angle = 0) { Reset(tolerance, angle); }
    virtual ~Transition2() = default;

    /// A copy has the settings and the segment, and no results.
    Transition2(const Transition2& other) : m_segment(other.m_segment), m_settings(other.m_settings) {}
    Transition2& operator=(const Transition2& other);

    /// Restores the default settings and drops the results. The segment keeps its centre.
    void Reset(float tolerance, float angle);

    /// A change counts from the next measurement on, except that of the picking, which counts at once.
    const Transition2Settings& GetSettings() const { return m_settings; }
    void SetSettings(const Transition2Settings& settings);

    /// It lies in the coordinates of the owner, who maps its ends to pixels. The tolerance is half its length.
    const ELine& GetSegment() const { return m_segment; }
    void SetSegment(const ELine& segment) { EditSegment() = segment; }
    void Scale(float factor) { EditSegment().Magnify(factor); }

    /// Measures between two points relative to the ROI, and may read all of its top image. Samples outside that repeat
    /// the nearest one inside. Ends that are not finite give no transition. Throws EError_NoImageAncestor,
    /// EError_InvalidMode for an unknown polarity, or EError_NotEnoughMemory.
    void Measure(const EROIBW8* roi, const EPoint& start, const EPoint& end);

    /// @name Results
    /// @{
    bool HasValidPoint() const { return !m_Transitions.empty(); }

    /// True if the picking mode is known, and the picking index names a transition.
    bool HasPickedPoint() const;

    /// The index counts in the order of the picking mode, but from the start for PickingMode::FromEnd. The point is
    /// relative to the ROI. Throws EError_NoValidTransitionPoint, EError_Parameter1OutOfRange or EError_InvalidMode.
    EPoint GetMeasuredPoint(int index = kPicked) const;

    /// From the start of the segment, the best first, and the closest to its middle first.
    const Candidates& GetTransitions() const { return m_Transitions; }
    const Candidates& GetTransitionsByScore() const { return m_TransitionsByScore; }
    const Candidates& GetTransitionsByDistance() const { return m_TransitionsByDistance; }

    /// The sums across the band, and their slopes.
    const PodArray<int32_t>& GetProfile() const { return m_Profile; }
    const PodArray<int32_t>& GetDerivative() const { return m_Derivative; }
    /// @}

    /// Draws a pictogram of the polarity and the sense beside a segment of the display.
    void DrawPolarityMarker(EDrawAdapter* adapter, int x0, int y0, int x1, int y1) const;

    /// The segment and the settings. The version is the model file's. Throws EError_UnsupportedShapeVersion.
    void Serialize(ESerializer& serializer, int version);

protected:
    /// Tells an owner that the segment or the picked point is about to change, other than by a measurement.
    virtual void OnChange() {}

    ELine& EditSegment();

    ELine m_segment;

private:
    void DropResults();
    void FindTransitions();
    void OrderTransitions();
    void Skim(size_t count);

    /// Null for an unknown mode.
    const Candidates* GetPickingList() const;

    Transition2Settings m_settings;

    EPoint m_start;
    EPoint m_end;
    PodArray<int32_t> m_Profile;
    PodArray<int32_t> m_Derivative;
    Candidates m_Transitions;
    Candidates m_TransitionsByScore;
    Candidates m_TransitionsByDistance;
};

} // namespace Veltrane::Ambrix
