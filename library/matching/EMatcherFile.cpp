#include "matching/EMatcher.h"

#include "core/ESerializer.h"
#include "core/engine/Checks.h"
#include "core/engine/ImageRecords.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Veltrane::Ambrix
{
namespace
{

constexpr uint8_t kMatcherObjectType = 0x20;

/// The version of the file that brought each group of fields.
enum Version : int
{
    kWithContrastMode = 2,
    kWithMinScore = 3,
    kWithFilteringMode = 4,
    kWithFlags = 5,
    kWithSearchLimits = 6,
    kWithOldSearchLimits = 7,
    kWithSteps = 8,
    kWithExtensions = 9,
    kWithRowLength = 12,
    kCurrentVersion = 16
};

int RowAlignment(int version)
{
    return version >= kWithRowLength ? EBaseROI::kStoredRowLength : 4;
}

void SerializeDummy(ESerializer& serializer)
{
    int32_t dummy = 0;
    serializer.Serialize(dummy, "dummy");
}

void SerializeLimits(ESerializer& serializer, EMatcherSettings::SearchLimits& limits)
{
    for (int32_t& limit : limits.back)
        serializer.Serialize(limit, "m_pNegSearchLimit[i]");
    for (int32_t& limit : limits.forward)
        serializer.Serialize(limit, "m_pPosSearchLimit[i]");
    for (int32_t& width : limits.ringWidth)
        serializer.Serialize(width, "m_pPatternExtension[i]");
}

/// All that comes before the pattern. What an older version lacks is left as it is.
void SerializeSettings(ESerializer& serializer, int version, EMatcherSettings& settings, uint32_t& planes, bool learnt)
{
    serializer.Serialize(settings.pixelHeight, "m_f32PixelHeight");
    serializer.Serialize(settings.pixelWidth, "m_f32PixelWidth");
    serializer.Serialize(settings.finalReduction, "m_un32FinalReduction");
    serializer.Serialize(settings.minReducedArea, "m_un32MinReducedArea");
    serializer.Serialize(planes, "m_un32PlanesPerPixel");
    serializer.SerializeAs<int32_t>(settings.interpolate, "m_bInterpolate");
    serializer.Serialize(settings.maxAngle, "m_f32MaxAngle");
    serializer.Serialize(settings.minAngle, "m_f32MinAngle");
    serializer.SerializeAs<int32_t>(settings.isotropicScale, "m_bIsotropicScale");
    serializer.Serialize(settings.maxScaleX, "m_f32MaxScaleX");
    serializer.Serialize(settings.minScaleX, "m_f32MinScaleX");
    serializer.Serialize(settings.maxScaleY, "m_f32MaxScaleY");
    serializer.Serialize(settings.minScaleY, "m_f32MinScaleY");
    serializer.Serialize(settings.maxInitialPositions, "m_un32MaxInitialPositions");
    serializer.Serialize(settings.maxPositions, "m_un32MaxPositions");
    if (version >= kWithFlags)
    {
        serializer.SerializeAs<int32_t>(learnt, "m_bPatternLearnt");
        serializer.SerializeAs<int32_t>(settings.copyFirstImage, "m_bCopyFirstImage");
    }
    if (version >= kWithFilteringMode)
        serializer.Serialize(settings.filteringMode, "m_eFilteringMode");
    serializer.Serialize(settings.correlationMode, "m_eCorrelationMode");
    serializer.Serialize(settings.dontCareThreshold, "m_un32DontCareThreshold");
    if (version >= kWithSearchLimits)
    {
        serializer.Serialize(settings.initialMinScore, "m_f32InitialMinScore");
        SerializeDummy(serializer);
        serializer.SerializeAs<int32_t>(settings.keepInitialLocalMaxima, "m_bKeepInitialLocalMaxima");
        serializer.SerializeAs<int32_t>(settings.alignment, "m_bAlignment");
        SerializeLimits(serializer, settings.limits);
    }
    if (version >= kWithOldSearchLimits)
    {
        SerializeDummy(serializer);
        SerializeLimits(serializer, settings.oldLimits);
    }
    else
    {
        settings.oldLimits = settings.limits;
    }
    if (version >= kWithMinScore)
        serializer.Serialize(settings.minScore, "m_f32MinScore");
    if (version >= kWithContrastMode)
        serializer.Serialize(settings.contrastMode, "m_eContrastMode");
}

/// All that comes after the pattern.
void SerializeTail(ESerializer& serializer, int version, EMatcher::PatternSteps& steps, EMatcherSettings& settings)
{
    if (version >= kWithSteps)
    {
        serializer.Serialize(steps.angle, "m_f32AnglePatternStep");
        serializer.Serialize(steps.scaleX, "m_f32ScaleXPatternStep");
        serializer.Serialize(steps.scaleY, "m_f32ScaleYPatternStep");
        serializer.Serialize(steps.scale, "m_f32ScalePatternStep");
    }
    if (version >= kWithExtensions)
    {
        serializer.Serialize(settings.extensionX, "m_n32ExtensionX");
        serializer.Serialize(settings.extensionY, "m_n32ExtensionY");
    }
}

/// Returns what the matcher learns from: the image, or the ROI in it.
template <class Pixel>
const EROI<Pixel>& SerializePattern(ESerializer& serializer, int version, EImage<Pixel>& image, EROI<Pixel>& roi,
                                    bool isAnRoi)
{
    SerializeImageRecord(serializer, image, RowAlignment(version));
    if (version < kWithSearchLimits)
        return image;

    serializer.SerializeAs<int32_t>(isAnRoi, "bIsAnROI");
    if (!isAnRoi)
        return image;
    roi.Attach(&image, 0, 0, image.GetWidth(), image.GetHeight());
    SerializePlacementRecord(serializer, roi);
    return roi;
}

template <class Pixel>
void WritePattern(ESerializer& serializer, int version, const EBaseROI& pattern, bool isAnRoi)
{
    EImage<Pixel> image(static_cast<const EROI<Pixel>&>(pattern));
    EROI<Pixel> roi;
    SerializePattern(serializer, version, image, roi, isAnRoi);
}

int SerializeHeader(ESerializer& serializer)
{
    uint32_t header = MakeObjectHeader(kMatcherObjectType, kCurrentVersion);
    serializer.Serialize(header, "thisFileSignature");
    const auto objectType = static_cast<uint8_t>(header >> 8), version = static_cast<uint8_t>(header >> 16);
    Check(header == MakeObjectHeader(objectType, version), EError_BadFileFormat);
    Check(objectType == kMatcherObjectType, EError_NotAMatchFile);
    Check(version <= kCurrentVersion, EError_UnsupportedMatchFileVersion);
    return version;
}

} // namespace

void EMatcher::Load(const std::string& path)
{
    Load(ESerializer::CreateFileReader(path).get());
}

void EMatcher::Save(const std::string& path) const
{
    SaveToFile(path, [&](ESerializer& file) { Write(file, SerializeHeader(file)); });
}

void EMatcher::SerializeFile(ESerializer* serializer)
try
{
    Check(serializer != nullptr, EError_ParametersOutOfRange);
    Serialize(*serializer, SerializeHeader(*serializer));
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

void EMatcher::Serialize(ESerializer& serializer, int version)
try
{
    if (serializer.IsWriting())
        return Write(serializer, version);

    EMatcher loaded;
    loaded.SetMinScore(GetMinScore());
    loaded.Read(serializer, version);
    *this = std::move(loaded);
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

void EMatcher::Write(ESerializer& serializer, int version) const
{
    EMatcherSettings settings = m_settings;
    uint32_t planes = m_planesPerPixel;
    SerializeSettings(serializer, version, settings, planes, m_patternLearnt);
    if (planes == 1)
        WritePattern<EBW8>(serializer, version, *m_levels[0], settings.alignment);
    else if (planes == 3)
        WritePattern<EC24>(serializer, version, *m_levels[0], false);

    PatternSteps steps = GetPatternSteps();
    SerializeTail(serializer, version, steps, settings);
}

template <class Pixel>
void EMatcher::ReadPattern(ESerializer& serializer, int version)
{
    EImage<Pixel> image;
    EROI<Pixel> roi;
    Learn(SerializePattern(serializer, version, image, roi, false), true);
}

void EMatcher::Read(ESerializer& serializer, int version)
{
    uint32_t planes = 0;
    SerializeSettings(serializer, version, m_settings, planes, false);
    for (const float bound :
         {GetMinAngle(), GetMaxAngle(), GetMinScaleX(), GetMaxScaleX(), GetMinScaleY(), GetMaxScaleY()})
        Check(std::isfinite(bound), EError_BadFileFormat);
    m_settings.copyFirstImage |= m_settings.filteringMode == FilteringMode_Gradient;

    if (planes == 1)
        ReadPattern<EBW8>(serializer, version);
    else if (planes == 3)
        ReadPattern<EC24>(serializer, version);

    PatternSteps stored;
    SerializeTail(serializer, version, stored, m_settings);
    m_steps.angleUnit = Zarn::GetAngleUnit();
    // A learnt pattern's steps follow from its size. The file holds its angle step as a bare number in the unit of its
    // saving, which it does not name: a step saved in radians and read in degrees would be 57 times finer, and the
    // search as much longer, one saved in revolutions 360 times. No call sets a step, so a stored angle step is the
    // learnt one of its saving: it is kept only where it agrees with the pattern's own in the present unit, up to
    // another writer's rounding, and the learnt one is taken otherwise.
    constexpr float kSameStep = 0.01f;
    if (m_patternLearnt && std::isfinite(stored.angle) &&
        std::abs(stored.angle - m_steps.angle) <= kSameStep * m_steps.angle)
        m_steps.angle = stored.angle;
    else if (!m_patternLearnt && stored.angle > 0 && std::isfinite(stored.angle))
        m_steps.angle = stored.angle;
    // Scales have no unit. A file may carry other scale steps, but none far finer: each step a tenth as large makes
    // the search ten times as long.
    constexpr float kFinestScaleShare = 1.0f / 4;
    for (const auto step : {&PatternSteps::scaleX, &PatternSteps::scaleY, &PatternSteps::scale})
        if (stored.*step > 0 && std::isfinite(stored.*step))
        {
            const float finest = m_patternLearnt ? m_steps.*step * kFinestScaleShare : 0;
            Check(stored.*step >= finest, EError_BadFileFormat);
            m_steps.*step = stored.*step;
        }
    m_settings.extensionX = std::clamp(m_settings.extensionX, 0, GetPatternWidth());
    m_settings.extensionY = std::clamp(m_settings.extensionY, 0, GetPatternHeight());
}

} // namespace Veltrane::Ambrix
