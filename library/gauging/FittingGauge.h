#pragma once

#include "gauging/EGauge.h"
#include "gauging/TransitionGauge.h"
#include "shapes/EShape.h"

#include <functional>
#include <span>

namespace Veltrane::Ambrix
{

/// What the line, circle, rectangle and wedge gauges share.
///
/// Sampling positions are spread along the edges of the nominal shape, and numbered from edge to edge. At each a
/// transition is sought across the edge. A shape is fitted to the points that were found; then each filtering pass
/// drops the outliers and fits again. A derived class says where the positions lie and how its shape is fitted.
class FittingGauge : public TransitionGauge
{
public:
    /// The most sampling positions that a gauge measures: 1,000,000, a position every tenth of a pixel around a circle
    /// of 1,500 pixels radius and more.
    static constexpr int kMaxSamples = 1'000'000;

    /// The most positions whose paths a drawing shows: 100,000, which already cover any view, in a second of drawing.
    static constexpr int kMaxDrawnPaths = 100'000;

    /// The most pixels that the searches of one measurement read: 2^28, each sample of a profile counting for the
    /// thickness of its band. That is a hundred thousand searches 2,600 pixels long, or 260 pixels long and 10 thick,
    /// a second or two of work.
    static constexpr int64_t kMaxSearchedPixels = int64_t{1} << 28;

    /// The distance that is wanted between sampling positions, in the units of the gauge's mother. One that is not
    /// positive and finite leaves a single position on each edge.
    float GetSamplingStep() const { return m_samplingStep; }
    void SetSamplingStep(float step) { m_samplingStep = step; }

    /// A pass removes the samples that lie farther from the fit than this many times the average distance. A NaN
    /// threshold throws EError_Parameter1OutOfRange; an infinite one removes none, and a negative one every sample.
    float GetFilteringThreshold() const { return m_baseGauge.m_f32FilteringThreshold; }
    void SetFilteringThreshold(float threshold);

    /// One setting under two names.
    uint32_t GetNumFilteringPasses() const { return m_baseGauge.m_un32NumFilteringPasses; }
    void SetNumFilteringPasses(uint32_t count) { m_baseGauge.m_un32NumFilteringPasses = count; }
    uint32_t GetFilteringPasses() const { return GetNumFilteringPasses(); }
    void SetFilteringPasses(uint32_t count) { SetNumFilteringPasses(count); }

    /// The sampling positions that the nominal shape and the settings give now, in all and on one edge.
    int GetNumSamples() const;
    virtual int GetNumEdgeSamples(int edge) const = 0;

    /// Selects one position and measures its transition alone, so that it can be read, plotted and drawn. The samples
    /// and the fit stay as they are.
    virtual void MeasureSample(const EROIBW8* roi, int index) = 0;

    /// The index of the position that MeasureSample measured, over all edges; -1 if none.
    int GetSelectedSample() const { return m_selectedSample; }

    /// @name The last measurement
    /// @{
    /// The valid samples that the fit kept, the average of their distances to it, in the units of the gauge's mother,
    /// and every sample, valid or not.
    int GetNumValidSamples() const { return static_cast<int>(m_baseGauge.m_un32NumValidSamples); }
    float GetAverageDistance() const { return m_baseGauge.m_f32AverageDistance; }
    const VectorTemplate<SampledPoint>& GetSamples() const { return m_baseGauge.m_Samples; }

    /// These two count the index within an edge, and return whether the sample is valid. Only a valid one gives its
    /// point, in the coordinates of the gauge's mother. They throw EError_Parameter1OutOfRange for an edge that the
    /// gauge does not have, EError_Parameter2OutOfRange for an index beyond its samples, and
    /// EError_Parameter1OutOfRange for the peaks of a copy, which does not take them over.
    bool GetEdgeSample(int edge, EPoint& point, int index) const;
    bool GetEdgeSamplePeak(int edge, EPeak& peak, int index) const;
    /// @}

    /// The samples and the filter settings together.
    const EGauge& GetBaseGauge() const { return m_baseGauge; }

    void Plot(EDrawAdapter* adapter, int items, float width, float height, float orgX = 0, float orgY = 0) override;

protected:
    /// The inner filtering threshold that switches that filter off.
    static constexpr float kNoInnerFiltering = FLT_MAX;

    /// A sampling position.
    struct SamplePlace
    {
        int edge;
        int index; ///< On the edge.
        int count; ///< Of the positions on the edge.

        /// From -1 at the start of the edge to +1 at its end. A single position lies in the middle.
        float GetFraction() const;
    };

    /// A handle at one end of a search across an edge, in the coordinates of the gauge's mother.
    struct ToleranceHandle
    {
        EDragHandle kind;
        EPoint point;
    };

    enum class Cross
    {
        Diagonal,
        Upright
    };

    FittingGauge(int numEdges, const Gauge_PImpl::MinCounts& minNumFitSamples);

    /// @name What a gauge supplies
    /// @{

    /// Gives a search segment its centre and its angle.
    virtual void PlaceSearchSegment(SamplePlace place, ELine& segment) const = 0;

    /// True if profiles are taken from the end of that segment to its start.
    virtual bool SearchesBackwards() const { return false; }

    /// Fits the shape to the valid samples, of which there is at least one, and gives them their distances. Returns
    /// false, and changes nothing, if they are too few.
    virtual bool Fit() = 0;

    /// In the order in which they are tried.
    virtual std::vector<ToleranceHandle> GetToleranceHandles() const = 0;

    /// Draws what is sampled along a search segment.
    virtual void DrawSearch(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                            const ELine& segment) const;
    /// @}

    /// The length over a step, or over the sampling step, rounded up and at least 1.
    static int CountPositions(float length, float step);
    int CountPositions(float length) const { return CountPositions(length, m_samplingStep); }

    /// None if the number names no position.
    std::optional<SamplePlace> Locate(int number) const;

    /// During a fit, the samples of one edge.
    std::span<SampledPoint> GetSamplesOfEdge(int edge);

    /// Samples every position, fits and filters. Returns whether there is a fit. Throws what the transitions throw,
    /// and what CheckWork throws before any work.
    bool SampleAndFit(const EShape& gauge, const EROIBW8* roi);

    /// Throws EError_TooManyGaugeSamples for more than kMaxSamples positions, and EError_GaugeSearchTooLong for a
    /// search of more than ETransition::kMaxSearchLength samples or searches that read more than kMaxSearchedPixels.
    /// Gives the ends of the searches in pixels, by sample number, where asked.
    void CheckWork(const EShape& gauge, PodArray<DeviceSegment>* ends = nullptr) const;

    /// Runs the transition of one position, and returns it. The ends of its search in pixels, if given, are those
    /// that CheckWork gave.
    const ETransition& MeasureAt(const EShape& gauge, const EROIBW8* roi, SamplePlace place,
                                 const DeviceSegment* ends = nullptr);

    /// A sample by its number: true if it is valid. Only a valid one gives its point.
    bool ReadSample(int number, EPoint& point, EError outOfRange) const;
    bool ReadSamplePeak(int number, EPeak& peak) const;

    /// Draws the modes that show paths or points, and nothing in any other. Throws EError_TooManyGaugeSamples for the
    /// paths of more than kMaxDrawnPaths positions.
    void DrawSampling(EDrawAdapter& adapter, const EShape& gauge, EDrawingMode mode, Cross filteredCross) const;

    /// The pictogram, if the gauge shows one, and the handles, if it is dragable, at the two ends of a search.
    void DrawToleranceMarks(EDrawAdapter& adapter, const EShape& gauge, int edge, const EPoint& start,
                            const EPoint& end) const;

    void ScaleSampling(float factor);

    /// Transfers the fields that all fitting gauges have, around the record of the shape, and returns the version of
    /// the gauge's record: 0 in a file that is too old to have one.
    int SerializeAround(ESerializer& serializer, int version, const std::function<void()>& serializeShape);

    EGauge m_baseGauge;
    int m_selectedSample = -1;

    /// Before the passes, samples that lie farther than this inside the fitted shape are removed.
    float m_innerFilteringThreshold = kNoInnerFiltering;

private:
    /// The selected peak of each sample. They stay with the gauge that measured them.
    struct SamplePeaks : VectorTemplate<EPeak>
    {
        SamplePeaks() = default;
        // NOLINTNEXTLINE(bugprone-copy-constructor-init): a copy starts empty, as the peaks stay with their gauge
        SamplePeaks(const SamplePeaks&) : VectorTemplate() {}
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it assigns nothing, so assigning itself is harmless
        SamplePeaks& operator=(const SamplePeaks&) { return *this; }
    };

    int GetFirstSampleOf(int edge) const;
    int GetCheckedNumber(int edge, int index) const;
    void Sample(const EShape& gauge, const EROIBW8* roi);
    bool FitValidSamples();

    /// Removes the valid samples that are farther than a limit, and fits again. Returns false if there were none.
    bool FilterBeyond(float limit, bool insideOnly);
    void DrawPath(EDrawAdapter& adapter, const EShape& gauge, SamplePlace place) const;

    float m_samplingStep = 5;
    SamplePeaks m_peaks;
    /// Where each search of the last sampling ran, kept so that a gauge measured again allocates nothing.
    PodArray<DeviceSegment> m_searchEnds;
};

} // namespace Veltrane::Ambrix
