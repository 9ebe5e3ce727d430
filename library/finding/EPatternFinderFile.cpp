// The record of a pattern finder in a model file.

#include "finding/EPatternFinder.h"

#include "core/ESerializer.h"
#include "core/engine/Checks.h"
#include "core/engine/ImageRecords.h"
#include "core/engine/RecordingReader.h"
#include "finding/internal/FinderModel.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

using namespace ZarnFind_Internals;

namespace
{

/// The version of the record that brought each group of fields.
enum Version : int
{
    kWithOldLocalSearch = 2,
    kWithAnalysisMode = 3,
    kWithPivotOffset = 4,
    kWithRegionImportance = 5,
    kWithPatternType = 6, ///< It also dropped the old local search and the other obsolete fields.
    kWithFindExtension = 7,
    kWithExtents = 8,
    kWithForcedThreshold = 9,
    kWithLocalSearchMode = 10,
    kWithRegionLearnt = 11
};

/// All that follows the point shape.
struct Record
{
    EPatternFinderSettings settings;
    DeviceRect placement; ///< Of the pattern in the learnt image.
    EImageBW8 learntImage;
    std::optional<EImageBW8> dontCare;
    EImageBW8 regionImage;
    EPoint pivotOffset;
};

/// A field that is written for the sake of the format, and dropped when it is read.
template <class Field>
void SerializeDerived(ESerializer& serializer, Field value, const char* label)
{
    serializer.Serialize(value, label);
}

void SerializeImage(ESerializer& serializer, int version, EImageBW8& image)
{
    constexpr int kFirstAlignment = 4, kSecondAlignment = 24;
    if (version > kWithPatternType)
        SerializeImageRecord(serializer, image);
    else
        SerializeImageRecord(serializer, image, version == kWithPatternType ? kSecondAlignment : kFirstAlignment);
}

void SerializePlacement(ESerializer& serializer, DeviceRect& placement)
{
    const auto middle = [](int origin, int size) { return static_cast<float>(origin + (size - 1) * 0.5); };
    SerializeDerived(serializer, middle(placement.left, placement.width), "m_f32PivotX");
    SerializeDerived(serializer, middle(placement.top, placement.height), "m_f32PivotY");
    serializer.Serialize(placement.left, "m_n32LearntRoiOrgX");
    serializer.Serialize(placement.top, "m_n32LearntRoiOrgY");
    serializer.Serialize(placement.width, "m_n32RoiWidth");
    serializer.Serialize(placement.height, "m_n32RoiHeight");
}

void SerializeFirstSettings(ESerializer& serializer, int version, EPatternFinderSettings& settings)
{
    serializer.Serialize(settings.angleBias, "m_f32AngleBias");
    serializer.Serialize(settings.angleTolerance, "m_f32AngleTolerance");
    serializer.Serialize(settings.scaleBias, "m_f32ScaleBias");
    serializer.Serialize(settings.scaleTolerance, "m_f32ScaleTolerance");
    serializer.SerializeAs<int32_t>(settings.interpolate, "m_bInterpolate");
    serializer.Serialize(settings.contrastMode, "m_eContrastMode");
    serializer.Serialize(settings.maxInstances, "m_un32MaxInstances");
    serializer.Serialize(settings.minScore, "m_f32MinScore");
    serializer.Serialize(settings.reductionStrength, "m_f32ReductionStrength");
    serializer.Serialize(settings.reductionMode, "m_eReductionMode");
    serializer.Serialize(settings.minFeaturePoints, "m_un32MinFeaturePoints");
    serializer.Serialize(settings.maxFeaturePoints, "m_un32MaxFeaturePoints");
    if (version < kWithPatternType)
        for (const char* obsolete : {"m_bStrongMaxima", "m_f32ScoreFactor", "m_eFeatureSelection"})
            SerializeDerived(serializer, int32_t{}, obsolete);
}

void SerializeLearntImages(ESerializer& serializer, int version, Record& record)
{
    constexpr int32_t kStateLearnt = 2;
    SerializeDerived(serializer, kStateLearnt, "m_eState");
    SerializeImage(serializer, version, record.learntImage);

    bool hasDontCare = record.dontCare.has_value();
    serializer.SerializeAs<int32_t>(hasDontCare, "m_bDontCare");
    if (hasDontCare)
        SerializeImage(serializer, version, record.dontCare ? *record.dontCare : record.dontCare.emplace());
}

void SerializeExtents(ESerializer& serializer, EPatternFinderSettings::SearchExtents& extents)
{
    serializer.Serialize(extents.scale, "m_n32ScaleKernelSize");
    serializer.Serialize(extents.angle, "m_n32AngleKernelSize");
    serializer.Serialize(extents.y, "m_n32OrdinateKernelSize");
    serializer.Serialize(extents.x, "m_n32AbscissaKernelSize");
    Check(std::min({extents.scale, extents.angle, extents.y, extents.x}) >= 1, EError_BadFileFormat);
}

void SerializeMinOffsets(ESerializer& serializer, const EPatternFinderSettings::SearchExtents& extents)
{
    SerializeDerived(serializer, SearchOffsets(extents.scale).first, "m_n32MinScaleOffset");
    SerializeDerived(serializer, SearchOffsets(extents.angle).first, "m_n32MinAngleOffset");
    SerializeDerived(serializer, SearchOffsets(extents.y).first, "m_n32MinOrdinateOffset");
    SerializeDerived(serializer, SearchOffsets(extents.x).first, "m_n32MinAbscissaOffset");
}

void ReadOldLocalSearch(ESerializer& reader, EPatternFinderSettings& settings)
{
    reader.Serialize(settings.localSearchMode, "m_eLocalSearchMode");
    if (settings.localSearchMode == LocalSearchMode_Custom)
        settings.localSearchMode = LocalSearchMode_Basic;

    int32_t perLevel[kMaxReductions + 1];
    for (const char* obsolete :
         {"m_pn32MinScaleOffset", "m_pn32MinAngleOffset", "m_pn32MinOrdinateOffset", "m_pn32MinAbscissaOffset",
          "m_pn32MaxScaleOffset", "m_pn32MaxAngleOffset", "m_pn32MaxOrdinateOffset", "m_pn32MaxAbscissaOffset",
          "m_pn32ScaleKernelSize", "m_pn32AngleKernelSize", "m_pn32OrdinateKernelSize", "m_pn32AbscissaKernelSize"})
        reader.Serialize(perLevel, sizeof perLevel, obsolete);
    SerializeMinOffsets(reader, settings.extents);
    SerializeExtents(reader, settings.extents);
}

/// Before there was a pattern type, it followed from the way the pattern was halved.
void ReadOldPatternType(ESerializer& reader, int version, EPatternFinderSettings& settings)
{
    const bool isDark = settings.coarseToFineAnalysisMode == BlockValue::Minimum;
    const bool isBright = settings.coarseToFineAnalysisMode == BlockValue::Maximum;
    settings.patternType = isDark || isBright ? PatternType_ThinStructure : PatternType_ConsistentEdges;
    settings.thinStructureMode = isDark     ? ThinStructureMode_Dark
                                 : isBright ? ThinStructureMode_Bright
                                            : ThinStructureMode_Auto;

    float importance = 0;
    if (version == kWithRegionImportance)
        reader.Serialize(importance, "m_f32UniformRegionImportance");
    if (importance >= 1)
        settings.patternType = PatternType_ContrastingRegions;
}

void SerializePatternType(ESerializer& serializer, int version, Record& record)
{
    EPatternFinderSettings& settings = record.settings;
    serializer.Serialize(settings.patternType, "m_ePatternType");
    CheckRange(settings.patternType, PatternType_ConsistentEdges, PatternType_ThinStructure, EError_BadFileFormat);
    SerializeImage(serializer, version, record.regionImage);
    serializer.Serialize(settings.lightBalance, "m_f32LightBalance");
    serializer.Serialize(settings.transitionThickness, "m_un32TransitionThickness");
    serializer.Serialize(settings.thinStructureMode, "m_eThinStructureMode");
}

void SerializeLastSettings(ESerializer& serializer, int version, EPatternFinderSettings& settings)
{
    if (version >= kWithFindExtension)
        serializer.Serialize(settings.findExtension, "m_n32FindExtension");
    settings.findExtension = std::max(settings.findExtension, 0);
    if (version >= kWithExtents)
        SerializeExtents(serializer, settings.extents);
    if (version >= kWithForcedThreshold)
    {
        serializer.SerializeAs<uint8_t>(settings.autoTransitionThickness, "m_bAutoTransitionThickness");
        serializer.Serialize(settings.forcedThreshold, "m_un32ForcedThreshold");
    }
    if (version >= kWithLocalSearchMode)
    {
        serializer.Serialize(settings.localSearchMode, "m_eLocalSearchMode");
        SerializeMinOffsets(serializer, settings.extents);
    }
    if (version >= kWithRegionLearnt)
        serializer.SerializeAs<uint8_t>(settings.contrastingRegionLearnt, "this->m_bContrastingRegionLearnt");
}

/// What an older version lacks is left as it is.
void SerializeRecord(ESerializer& serializer, int version, Record& record)
{
    SerializePlacement(serializer, record.placement);
    SerializeFirstSettings(serializer, version, record.settings);
    SerializeLearntImages(serializer, version, record);
    if (version >= kWithOldLocalSearch && version < kWithPatternType)
        ReadOldLocalSearch(serializer, record.settings);
    if (version >= kWithAnalysisMode)
        serializer.Serialize(record.settings.coarseToFineAnalysisMode, "m_eCoarseToFineAnalysisMode");
    if (version >= kWithPivotOffset)
    {
        SerializeDerived(serializer, double{record.pivotOffset.X}, "x");
        SerializeDerived(serializer, double{record.pivotOffset.Y}, "y");
    }
    if (version >= kWithPatternType)
        SerializePatternType(serializer, version, record);
    else
        ReadOldPatternType(serializer, version, record.settings);
    SerializeLastSettings(serializer, version, record.settings);
}

/// The present settings, but for those that mean something else where a file lacks them.
EPatternFinderSettings SettingsBeforeReading(EPatternFinderSettings settings)
{
    settings.coarseToFineAnalysisMode = BlockValue::Mean;
    settings.autoTransitionThickness = false;
    settings.forcedThreshold = 0;
    settings.contrastingRegionLearnt = false;
    return settings;
}

std::shared_ptr<const FinderModel> LearnAgain(Record& record)
{
    const auto [left, top, width, height] = record.placement;
    Check(left >= 0 && top >= 0 && width > 0 && height > 0 && left <= record.learntImage.GetWidth() - width &&
              top <= record.learntImage.GetHeight() - height,
          EError_BadFileFormat);
    const EROIBW8 pattern(&record.learntImage, left, top, width, height);
    return LearnModel(pattern, record.dontCare ? &*record.dontCare : nullptr, record.settings, record.regionImage);
}

} // namespace

void EPatternFinder::Serialize(ESerializer& serializer, int version, bool daughters)
{
    serializer.IsReading() ? Read(serializer, version, daughters) : Write(serializer, version, daughters);
}

void EPatternFinder::Write(ESerializer& writer, int version, bool daughters)
{
    const int recordVersion = SerializeShapeVersion(writer);
    Check(LearningDone(), EError_NoPatternLearnt);
    EPointShape::Serialize(writer, version, daughters);

    Record record{m_settings,        m_model->LearntRoi, m_model->LearntImage,
                  m_model->CareMask, m_regionImage,      m_pivotOffset};
    SerializeRecord(writer, recordVersion, record);
}

void EPatternFinder::Read(ESerializer& reader, int version, bool daughters)
{
    const int recordVersion = SerializeShapeVersion(reader);

    // The point shape comes first in the file, but must not change before the rest has proved good.
    RecordingReader shapeReader(reader);
    std::unique_ptr<EShape>(Clone())->Serialize(shapeReader, version, daughters);

    Record record;
    record.settings = SettingsBeforeReading(m_settings);
    record.regionImage = m_regionImage;
    SerializeRecord(reader, recordVersion, record);
    ModelPointer model = LearnAgain(record);

    EMemorySerializer shapeBytes(shapeReader.TakeBytes());
    EPointShape::Serialize(shapeBytes, version, daughters);
    m_settings = record.settings;
    m_regionImage = std::move(record.regionImage);
    SetModel(std::move(model));
}

} // namespace Veltrane::Ambrix
