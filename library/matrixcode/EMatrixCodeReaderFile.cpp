#include "matrixcode/EMatrixCodeReader.h"

#include "core/ESerializer.h"
#include "core/engine/Checks.h"

#include <new>

namespace Veltrane::Ambrix
{
namespace
{

// From the lowest byte up: the file's signature, that of the object, the version and their exclusive or.
constexpr uint32_t kReaderHeader = 0x7F10BFD0;
constexpr uint32_t kSearchParamsHeader = 0x7E10BED0;

constexpr int kLastVersionWithThresholds = 1;
constexpr int kFirstVersionWithTimeOut = 16;

void SerializeItems(ESerializer& serializer, PodArray<int32_t>& items, const char* label)
{
    items.Resize(serializer.SerializeCount(items.size(), sizeof(int32_t), label));
    for (int32_t& item : items)
        serializer.Serialize(item, label);
}

void SerializeList(ESerializer& serializer, SearchParamList& list, const char* label)
{
    PodArray<int32_t> items(list.begin(), list.end());
    SerializeItems(serializer, items, label);
    list.Clear();
    for (const int32_t item : items)
    {
        Check(list.Admits(item), EError_BadFileFormat);
        list.PushBack(item);
    }
}

void SerializeSearchParams(ESerializer& serializer, MatrixCodeSearchParams& params)
{
    SerializeObjectHeader(serializer, kSearchParamsHeader);
    SerializeList(serializer, params.LogicalSizes, "LogicalSizes");
    SerializeList(serializer, params.Contrasts, "Contrasts");
    SerializeList(serializer, params.Flippings, "Flippings");
    SerializeList(serializer, params.Families, "Families");
    SerializeItems(serializer, params.PreprocessingModes, "PreprocessingModes");
}

/// A read now chooses these itself.
void SkipThresholds(ESerializer& serializer)
{
    int32_t dropped = 0;
    for (const char* label : {"locationThresholdMode", "locationThreshold", "readingThresholdMode", "readingThreshold"})
        serializer.Serialize(dropped, label);
}

void SerializeSettings(ESerializer& serializer, int version, MatrixCodeSettings& settings)
{
    if (version >= kFirstVersionWithTimeOut)
        serializer.Serialize(settings.timeOut_, "_owner->timeOut_");
    serializer.Serialize(settings.preprocLocalBinHalfKSize_, "_owner->preprocLocalBinHalfKSize_");
    serializer.Serialize(settings.preprocLocalBinNoise_, "_owner->preprocLocalBinNoise_");
    serializer.Serialize(settings.maxNumPyramidLevels_, "_owner->maxNumPyramidLevels_");
    serializer.Serialize(settings.maxNumSkippedLocationLevels_, "_owner->maxNumSkippedLocationLevels_");
    if (version <= kLastVersionWithThresholds)
        SkipThresholds(serializer);
    serializer.SerializeAs<int32_t>(settings.computeGrading_, "_owner->computeGrading_");
    serializer.Serialize(settings.locationLocalBinHalfKSize_, "_owner->locationLocalBinHalfKSize_");
    serializer.Serialize(settings.locationLocalBinNoise_, "_owner->locationLocalBinNoise_");
    serializer.Serialize(settings.cornerShiftStepWidth_, "_owner->cornerShiftStepWidth_");
    serializer.Serialize(settings.cornerShiftStepHeight_, "_owner->cornerShiftStepHeight_");
    serializer.Serialize(settings.maxHeightWidthRatio_, "_owner->maxHeightWidthRatio_");
    serializer.Serialize(settings.maxSkew_, "_owner->maxSkew_");
    serializer.Serialize(settings.minCandidateProba_, "_owner->minCandidateProba_");
    serializer.Serialize(settings.minimumPrintGrowth_, "_owner->minimumPrintGrowth_");
    serializer.Serialize(settings.maximumPrintGrowth_, "_owner->maximumPrintGrowth_");
    serializer.Serialize(settings.nominalPrintGrowth_, "_owner->nominalPrintGrowth_");
}

void CheckLoaded(const MatrixCodeSearchParams& params, const MatrixCodeSettings& settings)
{
    for (const int32_t mode : params.PreprocessingModes)
        CheckRange(mode, 0, MatrixCodeSearchParams::kNumPreprocessingModes - 1, EError_BadFileFormat);
    for (const int32_t count :
         {settings.preprocLocalBinHalfKSize_, settings.locationLocalBinHalfKSize_,
          settings.maxNumSkippedLocationLevels_, settings.cornerShiftStepWidth_, settings.cornerShiftStepHeight_})
        Check(count >= 0, EError_BadFileFormat);
    Check(settings.maxNumPyramidLevels_ > 0, EError_BadFileFormat);
    CheckRange(settings.maxHeightWidthRatio_, 0, MatrixCodeSettings::kLargestHeightWidthRatio, EError_BadFileFormat);
    CheckRange(settings.maxSkew_, 0, 1, EError_BadFileFormat);
    CheckRange(settings.minCandidateProba_, 0, 1, EError_BadFileFormat);
}

} // namespace

void EMatrixCodeReader::Serialize(ESerializer& serializer)
try
{
    LearnMask learnMask = m_learnMask;
    MatrixCodeSearchParams searchParams = m_searchParams;
    MatrixCodeSettings settings = m_settings;

    const int version = SerializeObjectHeader(serializer, kReaderHeader);
    for (bool& element : learnMask)
        serializer.SerializeAs<uint8_t>(element, "_owner->LearnMask[ii]");
    SerializeSearchParams(serializer, searchParams);
    SerializeSettings(serializer, version, settings);
    if (!serializer.IsReading())
        return;

    CheckLoaded(searchParams, settings);
    m_learnMask = learnMask;
    m_searchParams = std::move(searchParams);
    m_settings = settings;
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

void EMatrixCodeReader::Load(const std::string& path)
{
    Serialize(*ESerializer::CreateFileReader(path));
}

void EMatrixCodeReader::Load(ESerializer* serializer)
{
    Check(CheckNotNull(serializer).IsReading(), EError_SerializerNotOpen);
    Serialize(*serializer);
}

} // namespace Veltrane::Ambrix
