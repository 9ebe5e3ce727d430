#include "finding/EPatternFinder.h"

#include "core/engine/Checks.h"
#include "finding/internal/FinderModel.h"
#include "finding/internal/Placement.h"
#include "finding/internal/regions/RegionLearning.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Veltrane::Ambrix
{

using namespace ZarnFind_Internals;

namespace
{

EPoint OriginOf(const EROIBW8& roi)
{
    return {static_cast<float>(roi.GetTotalOrgX()), static_cast<float>(roi.GetTotalOrgY())};
}

/// The pixels that model points fall in, with the pivot in the middle of its pixel.
PodArray<EPoint> PixelsOf(PodArray<EPoint> points, const Placement& placement)
{
    for (EPoint& point : points)
    {
        const EPoint placed = placement.Apply(point);
        point = {std::floor(placed.X + 0.5f), std::floor(placed.Y + 0.5f)};
    }
    return points;
}

PodArray<EPoint> BuildFoundCorners(const FinderModel& model, const Placement& placement)
{
    const EPoint first = EPoint(-0.5f, -0.5f) - model.Pivot(), last = first + model.Size();
    return PixelsOf({first, {last.X, first.Y}, last, {first.X, last.Y}}, placement);
}

} // namespace

EPatternFinder::SpareLevels::SpareLevels() : levels(std::make_unique<Pyramid>()) {}
EPatternFinder::SpareLevels::SpareLevels(const SpareLevels&) : SpareLevels() {}
EPatternFinder::SpareLevels& EPatternFinder::SpareLevels::operator=(const SpareLevels&)
{
    return *this;
}
EPatternFinder::SpareLevels::~SpareLevels() = default;

// Learning

namespace
{

[[noreturn]] void RefuseMode(const char* what, int mode, const char* setter)
{
    throw EException(EError_ParametersOutOfRange,
                     std::string("Unknown ") + what + " " + std::to_string(mode) + " - Use " + setter);
}

/// The setters store any mode and strength, as a model file does; learning and finding refuse those that name nothing.
void CheckModes(const EPatternFinderSettings& settings)
{
    if (settings.reductionMode != ReductionMode_Auto && settings.reductionMode != ReductionMode_Manual)
        RefuseMode("reduction mode", settings.reductionMode, "SetReductionMode");
    if (settings.thinStructureMode < ThinStructureMode_Auto || settings.thinStructureMode > ThinStructureMode_Bright)
        RefuseMode("thin-structure mode", settings.thinStructureMode, "SetThinStructureMode");
    if (!std::isfinite(settings.reductionStrength))
        throw EException(EError_ParametersOutOfRange,
                         "The reduction strength is not a number - Use SetReductionStrength with 0 to 1");
}

} // namespace

void EPatternFinder::Learn(const EROIBW8* pattern, const EROIBW8* dontCare)
{
    CheckedView(pattern);
    if (m_settings.patternType < PatternType_ConsistentEdges || m_settings.patternType > PatternType_ThinStructure)
        RefuseMode("pattern type", m_settings.patternType, "SetPatternType");
    CheckModes(m_settings);
    SetModel(nullptr);
    SetModel(LearnModel(*pattern, dontCare, m_settings, m_regionImage));
}

void EPatternFinder::SetModel(ModelPointer model)
{
    m_model = std::move(model);
    m_spareLevels.levels->clear();
    m_result.reset();
    m_currentCandidate.reset();
    m_pivotOffset = {};
    m_roiOrigin = m_model ? m_model->Origin() : EPoint();
}

void EPatternFinder::SetLightBalance(float balance)
{
    // Beyond 1 the thresholds would lie past the pattern's own contrast, below -1 under nothing.
    CheckRange(balance, -1.0f, 1.0f, EError_Parameter1OutOfRange);
    m_settings.lightBalance = balance;
    if (!m_model || m_model->Kind != PatternType_ContrastingRegions || m_regionImage.IsVoid())
        return;

    auto model = std::make_shared<FinderModel>(*m_model);
    model->Outline.ExtractChains(PrepareMask(m_regionImage, GetRegionThreshold(&m_regionImage), 0));
    model->Outline.CollectChainPoints(model->Size() / 2);
    m_model = std::move(model);
}

void EPatternFinder::SetThinStructureMode(ThinStructureMode mode)
{
    m_settings.thinStructureMode = mode;
    if (mode == ThinStructureMode_Dark)
        m_settings.coarseToFineAnalysisMode = BlockValue::Minimum;
    else if (mode == ThinStructureMode_Bright)
        m_settings.coarseToFineAnalysisMode = BlockValue::Maximum;
}

uint32_t EPatternFinder::GetTransitionThickness() const
{
    return m_settings.autoTransitionThickness ? m_settings.learntTransitionThickness : m_settings.transitionThickness;
}

void EPatternFinder::SetForcedThreshold(uint32_t threshold)
{
    m_settings.forcedThreshold = static_cast<uint8_t>(std::min<uint32_t>(threshold, UINT8_MAX));
}

uint8_t EPatternFinder::GetRegionThreshold(const EROIBW8* pattern) const
{
    return ZarnFind_Internals::GetRegionThreshold(CheckNotNull(pattern), m_settings);
}

void EPatternFinder::SetRegionImage(const EROIBW8* pattern)
{
    CheckedView(pattern);
    ZarnFind_Internals::SetRegionImage(*pattern, m_settings, m_regionImage);
}

// Finding

void EPatternFinder::SetAngleBias(float angle)
{
    Check(std::isfinite(angle), EError_Parameter1OutOfRange);
    m_settings.angleBias = Zarn::ToRadians(angle);
}

void EPatternFinder::SetAngleTolerance(float angle)
{
    Check(std::isfinite(angle), EError_Parameter1OutOfRange);
    m_settings.angleTolerance = Zarn::ToRadians(angle);
}

void EPatternFinder::SetScaleBias(float scale)
{
    Check(std::isfinite(scale) && scale > 0, EError_Parameter1OutOfRange);
    m_settings.scaleBias = scale;
}

void EPatternFinder::SetScaleTolerance(float tolerance)
{
    Check(std::isfinite(tolerance), EError_Parameter1OutOfRange);
    m_settings.scaleTolerance = tolerance;
}

void EPatternFinder::SetMinScore(float score)
{
    Check(!std::isnan(score), EError_Parameter1OutOfRange);
    m_settings.minScore = score;
}

void EPatternFinder::SetLocalSearchMode(LocalSearchMode mode)
{
    constexpr EPatternFinderSettings::SearchExtents kExtents[] = {
        {3, 3, 3, 3}, {5, 5, 3, 3}, {5, 5, 5, 5}, {9, 9, 7, 7}};
    m_settings.localSearchMode = mode;
    if (mode >= LocalSearchMode_Basic && mode <= LocalSearchMode_ExtendedMore)
        m_settings.extents = kExtents[mode];
}

void EPatternFinder::SetSearchExtent(int32_t& field, int extent)
{
    Check(extent > 0 && extent % 2 == 1, EError_Parameter1OutOfRange);
    field = extent;
    m_settings.localSearchMode = LocalSearchMode_Custom;
}

void EPatternFinder::SetPivotOffset(const EPoint& point)
{
    m_pivotOffset = m_model ? point - m_model->Size() / 2 : point;
}

namespace
{

/// What a model file can carry past the setters.
void CheckSearchSettings(const EPatternFinderSettings& settings)
{
    const auto refuse = [](const char* message) { throw EException(EError_ParametersOutOfRange, message); };
    if (!std::isfinite(settings.angleBias) || !std::isfinite(settings.angleTolerance))
        refuse("The angle range must be finite - Check SetAngleBias and SetAngleTolerance");
    if (!std::isfinite(settings.scaleBias) || settings.scaleBias <= 0 || !std::isfinite(settings.scaleTolerance))
        refuse("The scale must be positive and its range finite - Check SetScaleBias and SetScaleTolerance");
    if (std::isnan(settings.minScore))
        refuse("The least score is not a number - Check SetMinScore");
    const LocalSearchMode local = settings.localSearchMode;
    if ((local < LocalSearchMode_Basic || local > LocalSearchMode_ExtendedMore) && local != LocalSearchMode_Custom)
        RefuseMode("local search mode", local, "SetLocalSearchMode");
    CheckModes(settings);
}

} // namespace

std::vector<EFoundPattern> EPatternFinder::Find(const EROIBW8* searchField)
{
    Check(LearningDone(), EError_NoPatternLearnt);
    CheckedView(searchField);
    CheckSearchSettings(m_settings);
    m_result.reset();
    m_currentCandidate.reset();
    m_roiOrigin = OriginOf(*searchField);
    m_result = std::make_shared<SearchResult>(FindPositions(*m_model, *searchField, m_settings, *m_spareLevels.levels));

    // From the last to the first, so that the shape ends on the best.
    std::vector<EFoundPattern> found(m_result->candidates.size());
    for (auto index = static_cast<uint32_t>(found.size()); index-- > 0;)
    {
        SelectCandidate(index);
        found[index] = DescribeCandidate();
    }
    return found;
}

EFoundPattern EPatternFinder::DescribeCandidate() const
{
    const Placement placement = m_result->PlacementOf(*m_currentCandidate);
    const bool hasOutline = m_model->Kind == PatternType_ContrastingRegions;

    EFoundPattern found;
    found.Center = placement.Apply(m_model->BoxCentre() + m_pivotOffset);
    found.Angle = Zarn::FromRadians(placement.GetAngle());
    found.Scale = GetCandidateScale();
    found.Score = GetCandidateScore();
    found.FeaturePoints = hasOutline ? m_model->Points() : PixelsOf(m_model->Points(), placement);
    found.Corners = BuildFoundCorners(*m_model, placement);
    found.RoiOffsetX = m_roiOrigin.X;
    found.RoiOffsetY = m_roiOrigin.Y;
    found.PatternType = m_model->Kind;
    return found;
}

void EPatternFinder::SelectCandidate(uint32_t index)
{
    Check(m_result && index < m_result->candidates.size(), EError_Parameter1OutOfRange);
    m_currentCandidate = index;

    const Placement placement = m_result->PlacementOf(index);
    Edit().SetAngleRadians(placement.GetAngle());
    SetScale(placement.GetScale());
    SetCenter(GetCandidateCenter());
}

EPoint EPatternFinder::GetCandidateCenter() const
{
    if (m_currentCandidate)
        return m_result->PlacementOf(*m_currentCandidate).Apply(m_model->BoxCentre()) + m_roiOrigin;
    return m_model ? m_model->Size() / 2 + m_roiOrigin : EPoint();
}

float EPatternFinder::GetCandidateScale() const
{
    return m_currentCandidate ? m_result->PlacementOf(*m_currentCandidate).GetScale() : 1;
}

float EPatternFinder::GetCandidateScore() const
{
    return m_currentCandidate ? m_result->candidates[*m_currentCandidate].Score : -1;
}

void EPatternFinder::DrawModel(EDrawAdapter* adapter, float zoomX, float zoomY, float panX, float panY) const
{
    CheckNotNull(adapter);
    if (m_model)
        Placement(m_model->Origin() + m_model->MiddlePixel())
            .DrawPixels(*adapter, m_model->Points(), {zoomX, zoomY, panX, panY});
}

} // namespace Veltrane::Ambrix
