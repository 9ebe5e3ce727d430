#include "gauging/Transition2.h"

#include "core/engine/Checks.h"
#include "gauging/internal/BandProfile.h"
#include "gauging/internal/GaugeDrawing.h"
#include "gauging/internal/GaugeRecord.h"
#include "gauging/internal/SlopePeaks.h"
#include "gauging/internal/SlopeRuns.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

constexpr uint8_t kRecordVersion = 2;

/// 1 without a deviation, and 0 once it reaches the ranking value. It is 1 where it is undefined.
float RankingFactor(float relativeDeviation, float ranking)
{
    const float loss = relativeDeviation * relativeDeviation / (ranking * ranking);
    const bool isDefined = std::isfinite(relativeDeviation) && ranking != 0 && !std::isnan(loss);
    return isDefined ? std::max(1 - loss, 0.0f) : 1;
}

float Score(const Transition2Candidate& candidate, const Transition2Settings& settings, int range, float tolerance)
{
    const float contrast =
        static_cast<float>(settings.m_un32Thickness) * candidate.amplitude / static_cast<float>(range);
    const float width = static_cast<float>(candidate.width) / static_cast<float>(settings.expectedWidth);
    const float distance = std::abs(candidate.location - settings.expectedLocation) / tolerance;
    return RankingFactor(width - 1, settings.m_f32WidthRanking) *
           RankingFactor(contrast - 1, settings.m_f32ContrastRanking) *
           RankingFactor(distance, settings.m_f32LocationRanking);
}

ETransitionType ToTransitionType(PolaritySelection polarity)
{
    switch (polarity)
    {
    case PolaritySelection::Rising: return ETransitionType_Bw;
    case PolaritySelection::Falling: return ETransitionType_Wb;
    case PolaritySelection::Both: return ETransitionType_BwOrWb;
    }
    return static_cast<ETransitionType>(-1); // Its pictogram has no dark part.
}

} // namespace

Transition2& Transition2::operator=(const Transition2& other)
{
    if (this != &other)
    {
        SetSettings(other.m_settings);
        SetSegment(other.m_segment);
        DropResults();
    }
    return *this;
}

void Transition2::Reset(float tolerance, float angle)
{
    SetSettings({});
    m_segment.SetHalfLength(tolerance);
    m_segment.SetAngle(angle);
    DropResults();
}

void Transition2::SetSettings(const Transition2Settings& settings)
{
    OnChange();
    m_settings = settings;
}

ELine& Transition2::EditSegment()
{
    OnChange();
    return m_segment;
}

void Transition2::DropResults()
{
    m_Profile.clear();
    m_Derivative.clear();
    m_Transitions.clear();
    m_TransitionsByScore.clear();
    m_TransitionsByDistance.clear();
}

void Transition2::Measure(const EROIBW8* roi, const EPoint& start, const EPoint& end)
{
    DropResults();
    m_start = start;
    m_end = end;
    SampleBand(CheckNotNull(roi), m_start, m_end, m_settings.m_un32Thickness, m_Profile);
    FitSlopes(m_Profile, m_settings, m_Derivative);
    if (m_Derivative.empty())
        return;

    FindTransitions();
    OrderTransitions();
}

void Transition2::FindTransitions()
{
    const auto [lowest, highest] = std::ranges::minmax(m_Profile);
    const auto thickness = static_cast<float>(m_settings.m_un32Thickness);

    // A slope lies at the middle of its window, so the middle of the slopes is that of the profile.
    const float middle = static_cast<float>(m_Derivative.size() - 1) / 2;
    for (const SlopeRun& run : FindSlopeRuns(m_Derivative, highest - lowest, m_settings))
    {
        const RunMeasures measures = MeasureRun(m_Derivative, run, m_settings.m_bMaxSlope);
        Transition2Candidate candidate{run.Length(), run.sign, measures.area / thickness, measures.peak / thickness,
                                       measures.position - middle};
        candidate.score = Score(candidate, m_settings, highest - lowest, m_segment.GetHalfLength());
        if (candidate.score > 0)
            m_Transitions.push_back(candidate);
    }
}

void Transition2::OrderTransitions()
{
    m_TransitionsByScore = m_Transitions;
    std::ranges::stable_sort(m_TransitionsByScore, std::greater(), &Transition2Candidate::score);
    if (m_settings.m_un32SkimmingCount > 0 && m_settings.m_un32SkimmingCount < m_Transitions.size())
        Skim(m_settings.m_un32SkimmingCount);

    m_TransitionsByDistance = m_TransitionsByScore;
    std::ranges::stable_sort(m_TransitionsByDistance, {},
                             [](const Transition2Candidate& candidate) { return std::abs(candidate.location); });
}

void Transition2::Skim(size_t count)
{
    // Of those that tie for the last place, the ranking keeps the earliest and the list by position the latest.
    const float cut = m_TransitionsByScore[count - 1].score;
    auto surplusTies = std::ranges::count(m_TransitionsByScore.begin() + count, m_TransitionsByScore.end(), cut,
                                          &Transition2Candidate::score);
    m_TransitionsByScore.resize(count);
    std::erase_if(m_Transitions, [&](const Transition2Candidate& candidate) {
        return candidate.score < cut || (candidate.score == cut && surplusTies-- > 0);
    });
}

const Transition2::Candidates* Transition2::GetPickingList() const
{
    switch (m_settings.m_ePickingMode)
    {
    case PickingMode::All:
    case PickingMode::FromStart:
    case PickingMode::FromEnd: return &m_Transitions;
    case PickingMode::Closest: return &m_TransitionsByDistance;
    case PickingMode::BestScore: return &m_TransitionsByScore;
    }
    return nullptr;
}

bool Transition2::HasPickedPoint() const
{
    return GetPickingList() && m_settings.m_un32PickingIndex < m_Transitions.size();
}

EPoint Transition2::GetMeasuredPoint(int index) const
{
    Check(HasValidPoint(), EError_NoValidTransitionPoint);
    const size_t count = m_Transitions.size();
    size_t position = index == kPicked ? m_settings.m_un32PickingIndex : static_cast<uint32_t>(index);
    Check(position < count, EError_Parameter1OutOfRange);
    if (index == kPicked && m_settings.m_ePickingMode == PickingMode::FromEnd)
        position = count - 1 - position;

    const Candidates* list = GetPickingList();
    Check(list != nullptr, EError_InvalidMode);
    const auto length = static_cast<float>(m_Profile.size() - 1);
    return m_start + (m_end - m_start) * (((*list)[position].location + length / 2) / length);
}

void Transition2::DrawPolarityMarker(EDrawAdapter* adapter, int x0, int y0, int x1, int y1) const
{
    constexpr ERGBColor kGrey{127, 127, 127};
    DrawPictogram(CheckNotNull(adapter), {x0, y0, x1, y1}, m_settings.m_un32Thickness,
                  ToTransitionType(m_settings.m_ePolaritySelection), kGrey);
}

void Transition2::Serialize(ESerializer& serializer, int version)
{
    if (version >= kFirstModelWithGaugeVersions)
    {
        uint8_t recordVersion = kRecordVersion;
        serializer.Serialize(recordVersion, "un8ShapeVersion");
        Check(recordVersion <= kRecordVersion, EError_UnsupportedShapeVersion);
    }
    EditSegment().Serialize(serializer, version);

    Transition2Settings& s = m_settings;
    serializer.Serialize(s.m_ePickingMode, "m_ePickingMode");
    serializer.Serialize(s.m_ePolaritySelection, "m_ePolaritySelection");
    serializer.Serialize(s.m_un32Thickness, "m_un32Thickness");
    serializer.Serialize(s.m_un32PickingIndex, "m_un32PickingIndex");
    serializer.SerializeAs<int32_t>(s.m_bAutoSlopeFilter, "m_bAutoSlopeFilter");
    serializer.SerializeAs<int32_t>(s.m_bAutoContrastThreshold, "m_bAutoContrastThreshold");
    serializer.SerializeAs<int32_t>(s.m_bAutoSlopeThreshold, "m_bAutoSlopeThreshold");
    serializer.SerializeAs<int32_t>(s.m_bAutoSplittingDetection, "m_bAutoSplittingDetection");
    serializer.Serialize(s.m_un32SlopeFilterSize, "m_un32SlopeFilterSize");
    serializer.Serialize(s.m_un32ContrastThreshold, "m_un32ContrastThreshold");
    serializer.Serialize(s.m_un32SlopeThreshold, "m_un32SlopeThreshold");
    serializer.Serialize(s.m_un32SplittingDetectionThreshold, "m_un32SplittingDetectionThreshold");
    serializer.Serialize(s.m_f32TrimmingLevel, "m_f32TrimmingLevel");
    serializer.Serialize(s.m_f32ContrastRanking, "m_f32ContrastRanking");
    serializer.Serialize(s.m_f32WidthRanking, "m_f32WidthRanking");
    serializer.Serialize(s.m_f32LocationRanking, "m_f32LocationRanking");
    serializer.Serialize(s.m_un32SkimmingCount, "m_un32SkimmingCount");
    serializer.SerializeAs<int32_t>(s.m_bMaxSlope, "m_bMaxSlope");
    serializer.Serialize(s.expectedWidth, "expectedWidth");
    serializer.Serialize(s.expectedLocation, "expectedLocation");
    serializer.Serialize(s.minimumSteadyGap, "minimumSteadyGap");
}

} // namespace Veltrane::Ambrix
