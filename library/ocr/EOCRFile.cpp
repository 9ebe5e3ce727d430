#include "ocr/EOCR.h"

#include "core/ESerializer.h"
#include "core/engine/Checks.h"

#include <new>

namespace Veltrane::Ambrix
{
namespace
{

// A font file: the header, the settings in a fixed order, 4 bytes each, and the patterns.
constexpr uint8_t kFontObjectType = 0x4F;
constexpr uint8_t kFontVersion = 0x10;
constexpr uint32_t kFontHeader = MakeObjectHeader(kFontObjectType, kFontVersion);
static_assert(kFontHeader == 0x1A104F45);

/// Code, class, width and height.
constexpr size_t kPatternHeaderBytes = 4 * sizeof(int32_t);

/// The largest pattern a file may hold, so that a damaged size cannot ask for gigabytes.
constexpr int kMaxPatternSide = 1024;

void CheckStored(bool condition)
{
    Check(condition, EError_BadFileFormat);
}

void SerializeSettings(ESerializer& serializer, EOCR::Settings& settings)
{
    serializer.SerializeAs<int32_t>(settings.textColor, "m_eTextColor");
    serializer.Serialize(settings.minCharWidth, "m_n32MinCharWidth");
    serializer.Serialize(settings.maxCharWidth, "m_n32MaxCharWidth");
    serializer.Serialize(settings.minCharHeight, "m_n32MinCharHeight");
    serializer.Serialize(settings.maxCharHeight, "m_n32MaxCharHeight");
    serializer.Serialize(settings.charSpacing, "m_n32CharSpacing");
    serializer.Serialize(settings.noiseArea, "m_n32NoiseArea");
    serializer.SerializeAs<int32_t>(settings.segmentationMode, "m_eSegmentationMode");
    serializer.SerializeAs<int32_t>(settings.cutLargeChars, "m_bCutLargeChars");
    serializer.Serialize(settings.relativeSpacing, "m_f32RelativeSpacing");
    serializer.SerializeAs<int32_t>(settings.removeNarrowOrFlat, "m_bRemoveNarrowOrFlat");
    serializer.SerializeAs<int32_t>(settings.removeBorder, "m_bRemoveBorder");
    serializer.SerializeAs<int32_t>(settings.compareAspectRatio, "m_bCompareAspectRatio");
    serializer.SerializeAs<int32_t>(settings.matchingMode, "m_eMatchingMode");
    serializer.SerializeAs<int32_t>(settings.shiftingMode, "m_eShiftingMode");
    serializer.Serialize(settings.shiftXTolerance, "m_n32ShiftXTolerance");
    serializer.Serialize(settings.shiftYTolerance, "m_n32ShiftYTolerance");
    serializer.Serialize(settings.threshold, "m_n32Threshold");
    serializer.Serialize(settings.relativeThreshold, "m_f32RelativeThreshold");
    serializer.Serialize(settings.patternWidth, "m_n32PatternWidth");
    serializer.Serialize(settings.patternHeight, "m_n32PatternHeight");
}

void CheckSettings(const EOCR::Settings& settings)
{
    CheckStored(settings.textColor >= EOCRColor_BlackOnWhite && settings.textColor <= EOCRColor_LightOnDark);
    for (int32_t size : {settings.minCharWidth, settings.maxCharWidth, settings.minCharHeight, settings.maxCharHeight,
                         settings.charSpacing, settings.noiseArea, settings.shiftXTolerance, settings.shiftYTolerance})
        CheckStored(size >= 0);
    CheckStored(settings.segmentationMode == ESegmentationMode_KeepObjects ||
                settings.segmentationMode == ESegmentationMode_RepasteObjects);
    CheckStored(settings.relativeSpacing >= 0);
    CheckStored(settings.matchingMode >= EMatchingMode_Rms && settings.matchingMode <= EMatchingMode_Normalized);
    CheckStored(settings.shiftingMode == EShiftingMode_Chars || settings.shiftingMode == EShiftingMode_Text);
    CheckStored((settings.threshold >= 0 && settings.threshold <= 255) ||
                (settings.threshold >= -6 && settings.threshold <= -3));
    CheckStored(settings.relativeThreshold >= 0 && settings.relativeThreshold <= 1);
    CheckStored(settings.patternWidth >= 1 && settings.patternWidth <= kMaxPatternSide);
    CheckStored(settings.patternHeight >= 1 && settings.patternHeight <= kMaxPatternSide);
}

void SerializePattern(ESerializer& serializer, EOCR::Pattern& pattern, size_t cellCount)
{
    serializer.Serialize(pattern.code, "m_n32Code");
    serializer.Serialize(pattern.classes, "m_un32Class");
    serializer.Serialize(pattern.width, "m_n32Width");
    serializer.Serialize(pattern.height, "m_n32Height");
    if (serializer.IsReading())
    {
        CheckStored(pattern.width >= 1 && pattern.height >= 1);
        CheckStored(pattern.code >= EOCR::kLowestCharacterCode && pattern.code <= EOCR::kHighestCharacterCode);
        pattern.cells.resize(cellCount);
    }
    serializer.Serialize(pattern.cells.data(), cellCount, "m_pCells");
}

} // namespace

void EOCR::Serialize(ESerializer* serializer)
try
{
    ESerializer& file = CheckNotNull(serializer);
    SerializeObjectHeader(file, kFontHeader);

    if (file.IsWriting())
    {
        Settings settings = m_settings;
        SerializeSettings(file, settings);
        const size_t cells = size_t(settings.patternWidth) * size_t(settings.patternHeight);
        file.SerializeCount(m_patterns.size(), kPatternHeaderBytes + cells, "m_un32NumPatterns");
        for (Pattern pattern : m_patterns)
            SerializePattern(file, pattern, cells);
        return;
    }

    // Read everything beside the reader, which changes only once the whole font has been read.
    Settings settings;
    SerializeSettings(file, settings);
    CheckSettings(settings);
    const size_t cells = size_t(settings.patternWidth) * size_t(settings.patternHeight);
    const size_t count = file.SerializeCount(0, kPatternHeaderBytes + cells, "m_un32NumPatterns");
    std::vector<Pattern> patterns(count);
    for (Pattern& pattern : patterns)
        SerializePattern(file, pattern, cells);

    m_settings = settings;
    m_patterns = std::move(patterns);
    m_objects.clear();
    m_objectAreas.clear();
    m_chars.clear();
    m_segmented = false;
    m_lastLevel = settings.threshold;
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

void EOCR::Load(const std::string& path)
{
    Serialize(ESerializer::CreateFileReader(path).get());
}

} // namespace Veltrane::Ambrix
