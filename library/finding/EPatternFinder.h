#pragma once

#include "core/Zarn.h"
#include "finding/EFoundPattern.h"
#include "shapes/EPointShape.h"

#include <memory>
#include <optional>
#include <vector>

namespace Veltrane::Ambrix
{

namespace ZarnFind_Internals
{
struct FinderModel;
struct SearchResult;
struct PyramidLevel;
} // namespace ZarnFind_Internals

/// Learns the geometry of a grey pattern and finds its instances, shifted and on request turned and scaled.
///
/// Pattern and image are halved level by level: every pose is tried on the coarsest level, and the promising ones are
/// followed down to the finest. The finder is also a point shape, which moves onto the best instance and takes its
/// daughters along. Copy and Clone give a plain point shape; the copy constructor copies the model too.
class EPatternFinder : public EPointShape
{
public:
    EShapeType GetType() const override { return EShapeType_PatternFinder; }

    /// @name Learning
    /// The settings take effect at the next Learn. The setters of modes and of the strength store any number, and
    /// Learn and Find throw EError_ParametersOutOfRange, naming the setting, for one that names nothing.
    /// @{

    /// Pixels are left out where the don't-care image is below 128; it has the size of the ROI or of its top image, and
    /// contrasting regions ignore it.
    ///
    /// Throws EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage for the ROI, and then keeps the model.
    /// After EError_ImageSizeMismatch, EError_NotEnoughFeaturePoints, EError_UnsuitableForConsistentEdges,
    /// EError_UnsuitableForContrastingRegions, EError_ParametersOutOfRange for an unknown type, or
    /// EError_NotEnoughMemory, nothing is learnt.
    void Learn(const EROIBW8* pattern, const EROIBW8* dontCare = nullptr);
    bool LearningDone() const { return m_model != nullptr; }

    /// PatternType_ConsistentEdges and ReductionMode_Auto by default.
    PatternType GetPatternType() const { return m_settings.patternType; }
    void SetPatternType(PatternType type) { m_settings.patternType = type; }

    ReductionMode GetReductionMode() const { return m_settings.reductionMode; }
    void SetReductionMode(ReductionMode mode) { m_settings.reductionMode = mode; }

    /// The share of the possible reductions that is used, from 0 to 1; at least one is. Automatic learning sets it.
    /// Find heeds it too, up to the levels that were learnt.
    float GetReductionStrength() const { return m_settings.reductionStrength; }
    void SetReductionStrength(float strength) { m_settings.reductionStrength = strength; }

    /// The fewest points of an automatically chosen level; 8 by default.
    uint32_t GetMinFeaturePoints() const { return m_settings.minFeaturePoints; }
    void SetMinFeaturePoints(uint32_t count) { m_settings.minFeaturePoints = count; }

    /// The most points of the finest level; 1024 by default. Learning raises it to twice the minimum.
    uint32_t GetMaxFeaturePoints() const { return m_settings.maxFeaturePoints; }
    void SetMaxFeaturePoints(uint32_t count) { m_settings.maxFeaturePoints = count; }

    /// From -1 to 1. A higher balance asks for stronger gradients, or counts more of a region pattern as bright; the
    /// drawn outline of such a model follows at once.
    float GetLightBalance() const { return m_settings.lightBalance; }
    void SetLightBalance(float balance);

    /// Find heeds it too: to find the negative of a thin pattern, set the other polarity with the inverse contrast.
    ThinStructureMode GetThinStructureMode() const { return m_settings.thinStructureMode; }
    void SetThinStructureMode(ThinStructureMode mode);
    /// @}

    /// @name Learning contrasting regions
    /// @{

    /// How far the outline may stray, in pixels. While it is automatic, the getter gives that of the last learning.
    uint32_t GetTransitionThickness() const;
    void SetTransitionThickness(uint32_t thickness) { m_settings.transitionThickness = thickness; }
    bool GetAutoTransitionThickness() const { return m_settings.autoTransitionThickness; }
    void SetAutoTransitionThickness(bool on) { m_settings.autoTransitionThickness = on; }

    /// The first grey level of the bright regions, at most 255; with 0 it is found automatically.
    uint32_t GetForcedThreshold() const { return m_settings.forcedThreshold; }
    void SetForcedThreshold(uint32_t threshold);

    /// The threshold that the settings give for a pattern. Throws EError_NullPointer.
    uint8_t GetRegionThreshold(const EROIBW8* pattern) const;

    /// Keeps a copy of the pattern that the light balance applies to, as Learn does. Any other pattern than the last
    /// resets the balance to 0. Throws EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage.
    void SetRegionImage(const EROIBW8* pattern);
    /// @}

    /// @name Finding
    /// @{

    /// The most work that the scan of the coarsest level may take, counted in model points compared, where trying a
    /// position costs as much as kPositionCost points: 2^38, some ten seconds. A full turn with scales from a half to
    /// one and a half, at the fewest reductions, on a 640 x 480 image extended by the size of a pattern of 90 x 90
    /// pixels, is about 2^36.
    static constexpr double kMaxScanWork = 0x1p38;
    static constexpr double kPositionCost = 8;

    /// The most poses of that scan that may reach the pattern's accept ratio, each of which is then carried down the
    /// levels: 2^20. The searches above give up to some 240,000; only a pattern of very few points gives more.
    static constexpr size_t kMaxScanCandidates = size_t{1} << 20;

    /// The instances, best first; none if the ROI is too small to be halved as often as the model. A failure leaves the
    /// model as it was. Throws EError_NoPatternLearnt, EError_NullPointer, EError_NoImageMemory,
    /// EError_RoiOutsideImage, EError_AllowancesNotSupported for contrasting regions with both tolerances,
    /// EError_ImageTooLarge for a find extension that no image can hold, EError_InternalError_91 for an unknown
    /// contrast mode, EError_ParametersOutOfRange for another mode or a reduction strength that names nothing, and
    /// EError_TooManyFindPoses for 2^30 poses or more, a range of more steps than a float counts, a scan of more than
    /// kMaxScanWork (before it starts) or one with more than kMaxScanCandidates candidates. An angle tolerance beyond a
    /// half turn searches the same angles as a half turn.
    std::vector<EFoundPattern> Find(const EROIBW8* searchField);

    /// The middle and half the width of the range of angles, in the thread's angle unit. A value that is not finite
    /// throws EError_Parameter1OutOfRange; a tolerance counts by its size.
    float GetAngleBias() const { return Zarn::FromRadians(m_settings.angleBias); }
    void SetAngleBias(float angle);
    float GetAngleTolerance() const { return Zarn::FromRadians(m_settings.angleTolerance); }
    void SetAngleTolerance(float angle);

    /// Likewise for the scale, where 1 is the learnt size; a bias must be positive.
    float GetScaleBias() const { return m_settings.scaleBias; }
    void SetScaleBias(float scale);
    float GetScaleTolerance() const { return m_settings.scaleTolerance; }
    void SetScaleTolerance(float tolerance);

    /// The most instances that Find gives, 1 by default, and the lowest score that it keeps, -1 by default.
    uint32_t GetMaxInstances() const { return m_settings.maxInstances; }
    void SetMaxInstances(uint32_t count) { m_settings.maxInstances = count; }
    float GetMinScore() const { return m_settings.minScore; }
    void SetMinScore(float score); ///< NaN throws EError_Parameter1OutOfRange.

    /// EFindContrastMode_Normal by default.
    EFindContrastMode GetContrastMode() const { return m_settings.contrastMode; }
    void SetContrastMode(EFindContrastMode mode) { m_settings.contrastMode = mode; }

    /// Gives poses between the pixels and the steps of angle and scale; on by default.
    bool GetInterpolate() const { return m_settings.interpolate; }
    void SetInterpolate(bool on) { m_settings.interpolate = on; }

    /// The pixels by which an instance may stick out of the ROI. A negative number is stored as 0.
    int GetFindExtension() const { return m_settings.findExtension; }
    void SetFindExtension(int pixels) { m_settings.findExtension = pixels < 0 ? 0 : pixels; }

    /// Every mode but the custom one sets the four extents.
    LocalSearchMode GetLocalSearchMode() const { return m_settings.localSearchMode; }
    void SetLocalSearchMode(LocalSearchMode mode);

    /// A setter makes the mode custom. It throws EError_Parameter1OutOfRange unless the extent is positive and odd.
    int GetXSearchExtent() const { return m_settings.extents.x; }
    int GetYSearchExtent() const { return m_settings.extents.y; }
    int GetScaleSearchExtent() const { return m_settings.extents.scale; }
    int GetAngleSearchExtent() const { return m_settings.extents.angle; }
    void SetXSearchExtent(int extent) { SetSearchExtent(m_settings.extents.x, extent); }
    void SetYSearchExtent(int extent) { SetSearchExtent(m_settings.extents.y, extent); }
    void SetScaleSearchExtent(int extent) { SetSearchExtent(m_settings.extents.scale, extent); }
    void SetAngleSearchExtent(int extent) { SetSearchExtent(m_settings.extents.angle, extent); }

    /// The point of the pattern that results give as their centre, in pixels from the pattern's top-left corner.
    /// Learning puts it in the middle.
    void SetPivotOffset(const EPoint& point);
    /// @}

    /// @name The instances of the last Find
    /// @{

    /// Moves the shape onto an instance. Throws EError_Parameter1OutOfRange.
    void SelectCandidate(uint32_t index);

    /// Of the selected instance, in the top image. Without one: the middle of the pattern at the origin of the last
    /// ROI, scale 1 and score -1.
    float GetCandidateX() const { return GetCandidateCenter().X; }
    float GetCandidateY() const { return GetCandidateCenter().Y; }
    float GetCandidateScale() const;
    float GetCandidateScore() const;
    /// @}

    /// Draws the points or the outline of the model where it was learnt, as EFoundPattern::Draw does, and nothing
    /// before learning. Throws EError_NullPointer for a null adapter.
    void DrawModel(EDrawAdapter* adapter, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// The record, which Save and Load put in a *.FND file, holds the settings and the whole learnt image: reading
    /// learns again, and changes nothing unless all of that succeeds. Writing throws EError_NoPatternLearnt.
    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

private:
    using ModelPointer = std::shared_ptr<const ZarnFind_Internals::FinderModel>;

    void SetSearchExtent(int32_t& field, int extent);
    void SetModel(ModelPointer model);
    EPoint GetCandidateCenter() const;
    EFoundPattern DescribeCandidate() const;

    void Write(ESerializer& writer, int version, bool daughters);
    void Read(ESerializer& reader, int version, bool daughters);

    EPatternFinderSettings m_settings;
    EImageBW8 m_regionImage;
    EPoint m_pivotOffset; ///< From the middle of the pattern.
    EPoint m_roiOrigin;   ///< Of the ROI that was last learnt or searched.

    // Neither changes once it is made, so copies of the finder share them.
    ModelPointer m_model;
    std::shared_ptr<const ZarnFind_Internals::SearchResult> m_result;
    std::optional<uint32_t> m_currentCandidate;

    /// The levels of the last search, whose memory the next one takes over. A copy of the finder starts without them,
    /// so that copies may search in separate threads; learning releases them.
    struct SpareLevels
    {
        SpareLevels();
        SpareLevels(const SpareLevels&);
        SpareLevels& operator=(const SpareLevels&);
        ~SpareLevels();

        std::unique_ptr<std::vector<ZarnFind_Internals::PyramidLevel>> levels;
    };
    SpareLevels m_spareLevels;
};

} // namespace Veltrane::Ambrix
