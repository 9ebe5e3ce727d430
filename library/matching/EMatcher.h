#pragma once

#include "core/EImage.h"
#include "core/Zarn.h"
#include "matching/EMatcherSettings.h"

#include <memory>
#include <vector>

namespace Veltrane::Ambrix
{

/// Where a pattern was found.
struct EMatchPosition
{
    /// Where the pattern's pixel (width / 2, height / 2) lies in the searched ROI. The pose turns about this point.
    float CenterX = 0;
    float CenterY = 0;
    float Angle = 0; ///< In the current unit, clockwise on the screen.
    float Scale = 1; ///< 1 unless the scale is searched isotropically.
    float ScaleX = 1;
    float ScaleY = 1;
    float Score = 0;           ///< The correlation, at most 1, times AreaRatio.
    bool Interpolated = false; ///< Whether Interpolate was on when the search started.
    float AreaRatio = 1;       ///< The share of the pattern that lay inside the ROI.

    friend bool operator==(const EMatchPosition&, const EMatchPosition&) = default;
};

/// Finds a learnt grey or colour pattern by correlation, shifted and on request turned and scaled.
/// Pattern and image are halved level by level: every pose is tried on the coarsest level, and the best are followed
/// down to the finest. Detail that the halving wipes out does not help to find the pattern.
class EMatcher
{
public:
    /// @name Learning
    /// @{

    /// The fewest pixels of a pyramid level; 64 by default. Setting it or the filtering mode calls for learning again.
    uint32_t GetMinReducedArea() const { return m_settings.minReducedArea; }
    void SetMinReducedArea(uint32_t value);
    FilteringMode GetFilteringMode() const { return m_settings.filteringMode; }
    void SetFilteringMode(FilteringMode value);

    /// Darker pixels of the pattern do not count (in colour: by their blue). Above 255 throws
    /// EError_Parameter1OutOfRange.
    uint32_t GetDontCareThreshold() const { return m_settings.dontCareThreshold; }
    void SetDontCareThreshold(uint32_t value);

    /// Copies the pattern. Throws EError_NoImageAncestor, EError_PatternTooSmall, EError_PatternTooLarge for more than
    /// 8 levels, EError_InvalidFilteringModeToLearn for a filtering mode that names none, EError_NoImageMemory or
    /// EError_RoiOutsideImage. After a throw or a null ROI, nothing is learnt.
    void LearnPattern(const EROIBW8* pattern);
    void LearnPattern(const EROIC24* pattern);

    /// False from a change of MinReducedArea or FilteringMode until the next learning.
    bool GetPatternLearnt() const { return m_patternLearnt; }

    /// In pixels; 0 before the first learning.
    int GetPatternWidth() const { return m_levels.empty() ? 0 : m_levels[0]->GetWidth(); }
    int GetPatternHeight() const { return m_levels.empty() ? 0 : m_levels[0]->GetHeight(); }

    /// The number of pyramid levels; 0 if too few pixels of the pattern count.
    uint32_t GetNumReductions() const { return m_numReductions; }

    /// Throws EError_Parameter1OutOfRange without such a level.
    const EBaseROI* GetPatternImage(uint32_t level) const;

    /// Throws EError_NoPatternLearnt, or as GetPatternImage does.
    EImageType GetPatternPixelType() const;
    /// @}

    /// @name What is searched
    /// @{

    /// Plain numbers, read in the unit that is current at Match. With both 0 the pattern is not turned. One that is not
    /// finite throws EError_Parameter1OutOfRange.
    float GetMinAngle() const { return m_settings.minAngle; }
    void SetMinAngle(float value);
    float GetMaxAngle() const { return m_settings.maxAngle; }
    void SetMaxAngle(float value);

    /// Scale factors: one that is not positive and finite throws EError_Parameter1OutOfRange, and Match throws
    /// EError_ParametersOutOfRange for a minimum above its maximum. The first two set one range for both axes and make
    /// the scale isotropic; the others let each axis go its own way.
    void SetMinScale(float scale);
    void SetMaxScale(float scale);
    void SetMinScaleX(float scale);
    void SetMaxScaleX(float scale);
    void SetMinScaleY(float scale);
    void SetMaxScaleY(float scale);
    float GetMinScale() const { return m_settings.minScaleX; }
    float GetMaxScale() const { return m_settings.maxScaleX; }
    float GetMinScaleX() const { return m_settings.minScaleX; }
    float GetMaxScaleX() const { return m_settings.maxScaleX; }
    float GetMinScaleY() const { return m_settings.minScaleY; }
    float GetMaxScaleY() const { return m_settings.maxScaleY; }
    bool GetIsotropicScale() const { return m_settings.isotropicScale; }

    /// CorrelationMode_Normalized and EMatchContrastMode_Normal by default; an unknown mode throws
    /// EError_Parameter1OutOfRange.
    CorrelationMode GetCorrelationMode() const { return m_settings.correlationMode; }
    void SetCorrelationMode(CorrelationMode value);
    EMatchContrastMode GetContrastMode() const { return m_settings.contrastMode; }
    void SetContrastMode(EMatchContrastMode value);

    /// The most positions that Match gives; 1 by default. Setting it, or the next, drops the results.
    uint32_t GetMaxPositions() const { return m_settings.maxPositions; }
    void SetMaxPositions(uint32_t value);

    /// How many candidates the coarsest level keeps, if that is more than MaxPositions.
    uint32_t GetMaxInitialPositions() const { return m_settings.maxInitialPositions; }
    void SetMaxInitialPositions(uint32_t value);

    /// The lowest correlation of a result, and of a candidate on the coarser levels; -1 by default. NaN throws
    /// EError_Parameter1OutOfRange.
    float GetMinScore() const { return m_settings.minScore; }
    void SetMinScore(float value);
    float GetInitialMinScore() const { return m_settings.initialMinScore; }
    void SetInitialMinScore(float value);

    /// The finest level that is searched; 0 by default.
    uint32_t GetFinalReduction() const { return m_settings.finalReduction; }
    void SetFinalReduction(uint32_t value) { m_settings.finalReduction = value; }

    /// Whether a position is refined between the samples of that level, as it is by default.
    bool GetInterpolate() const { return m_settings.interpolate; }
    void SetInterpolate(bool value) { m_settings.interpolate = value; }
    /// @}

    /// @name Matching
    /// @{

    /// The most poses, combinations of an angle and scales, that the coarsest level tries: 1,000,000. Full turns and
    /// scales from a half to two, on each axis apart, are some tens of thousands.
    static constexpr int64_t kMaxPoses = 1'000'000;

    /// The most work that the coarsest level may take over all its poses and places, counted in pattern values compared
    /// as the bounding boxes of the posed patterns count them, where each place, and each row of a place where the
    /// pattern sticks out of the image, costs as much as a few hundred values more: 2^36, some ten seconds. A full
    /// turn with scales from a half to two on each axis, for a pattern of 22 x 22 pixels in a 640 x 480 image, is
    /// about 2^34.5.
    static constexpr double kMaxScanWork = 0x1p36;

    /// Replaces the results. Throws EError_NoPatternLearnt, also when too few pixels of the pattern count,
    /// EError_GrayLevelImageExpected or EError_ColorImageExpected for a pattern of the other kind, EError_NullPointer,
    /// EError_NoImageAncestor, EError_NoImageLearnt for an empty ROI, EError_RoiOutsideImage,
    /// EError_DivisionByZero for a scale range that holds 0, EError_TooManyMatchPoses for ranges that give more than
    /// kMaxPoses poses and EError_TooManyMatchPlaces for a scan of more than kMaxScanWork, both before it starts.
    void Match(const EROIBW8* roi);
    void Match(const EROIC24* roi);

    /// The positions that the last Match found.
    uint32_t GetNumPositions() const { return static_cast<uint32_t>(m_positions.size()); }

    /// The best comes first. Throws EError_Parameter1OutOfRange.
    EMatchPosition GetPosition(uint32_t index) const;

    /// The width and height of a pixel, in any one unit; 1 and 1 by default. Only Draw heeds them. One that is not
    /// positive and finite throws the out-of-range error of its parameter.
    void GetPixelDimensions(float& width, float& height) const;
    void SetPixelDimensions(float width, float height);

    /// Outlines a position with the current pen, where it lies in the top image; the mark cuts the pattern's top-left
    /// corner. A zoomY of 0 means zoomX. Draws nothing before learning; then throws EError_NullPointer for a null
    /// adapter and EError_Parameter2OutOfRange for an index past the positions.
    void Draw(EDrawAdapter* adapter, uint32_t index, bool cornerMark = false, float zoomX = 1, float zoomY = 0,
              float panX = 0, float panY = 0) const;
    /// @}

    /// @name Template files (*.MCH)
    /// They hold the settings and the pattern. A file that cannot be opened throws EError_CouldNotOpenFile, and Save
    /// leaves the file as it was when it throws. Loading throws EError_NotAMatchFile,
    /// EError_UnsupportedMatchFileVersion, EError_BadFileFormat or what learning throws, and then changes nothing.
    /// @{
    void Load(const std::string& path);
    void Save(const std::string& path) const;
    void Load(ESerializer* serializer) { SerializeFile(serializer); }

    /// Reads or writes the header and the body. A null serializer throws EError_ParametersOutOfRange.
    void SerializeFile(ESerializer* serializer);

    /// Reads or writes the body.
    void Serialize(ESerializer& serializer, int version);
    /// @}

    /// Tells its observers when the matcher is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

    /// The changes of pose that move the pixels of the pattern by one pixel on average.
    struct PatternSteps
    {
        float angle = 0; ///< In angleUnit.
        float scaleX = 0;
        float scaleY = 0;
        float scale = 0;
        EAngleUnit angleUnit = EAngleUnit_Degrees;
    };

    /// With the angle in the current unit.
    PatternSteps GetPatternSteps() const;

private:
    template <class Pixel>
    void Learn(const EROI<Pixel>& pattern, bool isFiltered);
    template <class Pixel>
    void SearchPyramid(const EROI<Pixel>* roi);
    template <class Pixel>
    void ReadPattern(ESerializer& serializer, int version);

    void ComputePatternSteps();
    void Read(ESerializer& serializer, int version);
    void Write(ESerializer& serializer, int version) const;

    EMatcherSettings m_settings;

    /// The pattern's pyramid, which copies of the matcher share. Only the first m_numReductions levels are searched.
    std::vector<std::shared_ptr<const EBaseROI>> m_levels;
    uint32_t m_numReductions = 0;
    uint32_t m_planesPerPixel = 0; ///< 0 while the levels do not go with the filtering mode.
    bool m_patternLearnt = false;
    PatternSteps m_steps;

    std::vector<EMatchPosition> m_positions;
    int m_searchOrgX = 0;
    int m_searchOrgY = 0;

    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
