#include "ocr/EOCR.h"

#include "blob/classic/ECodedImage.h"
#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "imaging/statistics/AutoThreshold.h"
#include "ocr/internal/CharacterBoxes.h"
#include "ocr/internal/Sampling.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Veltrane::Ambrix
{

using namespace OCRInternals;

namespace
{

void CheckSize(int value)
{
    Check(value >= 0, EError_Parameter1OutOfRange);
}

bool IsThreshold(int threshold)
{
    return (threshold >= 0 && threshold <= 255) ||
           (threshold >= EThresholdMode_Isodata && threshold <= EThresholdMode_Relative);
}

/// The ROI's pixels, after the checks that every reading makes.
PixelView CheckedSource(const EROIBW8* roi)
{
    Check(CheckNotNull(roi).GetTopParent() != nullptr, EError_NoImageAncestor); // a ROI without a parent
    return CheckedView(roi);
}

InkImage InkOf(const EROIBW8& roi, int level, EOCRColor color)
{
    return {PixelView(roi), roi.GetTotalOrgX(), roi.GetTotalOrgY(), level, IsLight(color)};
}

/// The boxes and areas of the eight-connected objects of ink of a ROI, in the coordinates of the top image.
std::vector<InkObject> FindInkObjects(const EROIBW8& roi, int level, bool light)
{
    const int originX = roi.GetTotalOrgX(), originY = roi.GetTotalOrgY();
    std::vector<InkObject> objects;
    if (level == 0)
    {
        // Every pixel is at or above 0: one object for light characters, none for dark ones.
        if (light && !roi.IsEmpty())
            objects.push_back({{originX, originY, originX + roi.GetWidth() - 1, originY + roi.GetHeight() - 1},
                               roi.GetWidth() * roi.GetHeight()});
        return objects;
    }

    // The coded image's white pixels are those above its threshold.
    ECodedImage coded;
    coded.SetConnexity(ECodedImage::kEightConnected);
    coded.SetThreshold(static_cast<uint32_t>(level - 1));
    coded.SetWhiteClass(light ? 1 : 0);
    coded.SetBlackClass(light ? 0 : 1);
    coded.BuildObjects(&roi);
    for (const ECodedImageObject* object = coded.FirstObject(); object; object = coded.NextObject(object))
    {
        InkObject ink{{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, 0};
        for (const ECodedImageRun& run : coded.ObjectRecord(object))
        {
            ink.box.left = std::min(ink.box.left, run.X);
            ink.box.right = std::max(ink.box.right, run.LastX());
            ink.box.top = std::min(ink.box.top, run.Y);
            ink.box.bottom = std::max(ink.box.bottom, run.Y);
            ink.area += run.Length;
        }
        if (ink.area == 0)
            continue;
        ink.box.left += originX;
        ink.box.right += originX;
        ink.box.top += originY;
        ink.box.bottom += originY;
        objects.push_back(ink);
    }
    return objects;
}

} // namespace

EOCR::EOCR() = default;
EOCR::~EOCR() = default;

void EOCR::SetTextColor(EOCRColor color)
{
    CheckRange(int{color}, EOCRColor_BlackOnWhite, EOCRColor_LightOnDark, EError_Parameter1OutOfRange);
    m_settings.textColor = color;
}

void EOCR::SetThreshold(int threshold)
{
    Check(IsThreshold(threshold), EError_Parameter1OutOfRange);
    m_settings.threshold = threshold;
    m_lastLevel = threshold;
}

void EOCR::SetRelativeThreshold(float fraction)
{
    CheckRange(fraction, 0.f, 1.f, EError_Parameter1OutOfRange);
    m_settings.relativeThreshold = fraction;
}

void EOCR::SetMinCharWidth(int width)
{
    CheckSize(width);
    m_settings.minCharWidth = width;
}

void EOCR::SetMaxCharWidth(int width)
{
    CheckSize(width);
    m_settings.maxCharWidth = width;
}

void EOCR::SetMinCharHeight(int height)
{
    CheckSize(height);
    m_settings.minCharHeight = height;
}

void EOCR::SetMaxCharHeight(int height)
{
    CheckSize(height);
    m_settings.maxCharHeight = height;
}

void EOCR::SetCharSpacing(int spacing)
{
    CheckSize(spacing);
    m_settings.charSpacing = spacing;
}

void EOCR::SetNoiseArea(int area)
{
    CheckSize(area);
    m_settings.noiseArea = area;
}

void EOCR::SetSegmentationMode(ESegmentationMode mode)
{
    CheckRange(int{mode}, ESegmentationMode_KeepObjects, ESegmentationMode_RepasteObjects, EError_Parameter1OutOfRange);
    m_settings.segmentationMode = mode;
}

void EOCR::SetRelativeSpacing(float fraction)
{
    Check(fraction >= 0, EError_Parameter1OutOfRange);
    m_settings.relativeSpacing = fraction;
}

void EOCR::SetMatchingMode(EMatchingMode mode)
{
    CheckRange(int{mode}, EMatchingMode_Rms, EMatchingMode_Normalized, EError_Parameter1OutOfRange);
    m_settings.matchingMode = mode;
}

void EOCR::SetShiftingMode(EShiftingMode mode)
{
    CheckRange(int{mode}, EShiftingMode_Chars, EShiftingMode_Text, EError_Parameter1OutOfRange);
    m_settings.shiftingMode = mode;
}

void EOCR::SetShiftXTolerance(int pixels)
{
    CheckSize(pixels);
    m_settings.shiftXTolerance = pixels;
}

void EOCR::SetShiftYTolerance(int pixels)
{
    CheckSize(pixels);
    m_settings.shiftYTolerance = pixels;
}

void EOCR::BuildObjects(const EROIBW8* roi)
{
    CheckedSource(roi);
    const int level = ZarnImage::AutoThreshold(roi, m_settings.threshold, m_settings.relativeThreshold).Value;
    std::vector<InkObject> objects = FindInkObjects(*roi, level, IsLight(m_settings.textColor));

    m_objects.clear();
    m_objectAreas.clear();
    for (const InkObject& object : objects)
    {
        m_objects.push_back(object.box);
        m_objectAreas.push_back(object.area);
    }
    m_chars.clear();
    m_lastLevel = level;
    m_segmented = true;
    m_segmentedPlace = PlaceOf(*roi);
}

EOCR::Place EOCR::PlaceOf(const EROIBW8& roi)
{
    return {roi.GetTopParent(), roi.GetTotalOrgX(), roi.GetTotalOrgY(), roi.GetWidth(), roi.GetHeight()};
}

void EOCR::FindAllChars(const EROIBW8* roi)
{
    CheckedSource(roi);
    const Box edge{roi->GetTotalOrgX(), roi->GetTotalOrgY(), roi->GetTotalOrgX() + roi->GetWidth() - 1,
                   roi->GetTotalOrgY() + roi->GetHeight() - 1};
    const CharLimits limits{m_settings.minCharWidth, m_settings.maxCharWidth, m_settings.minCharHeight,
                            m_settings.maxCharHeight};

    std::vector<InkObject> objects;
    for (size_t i = 0; i < m_objects.size(); ++i)
        objects.push_back({m_objects[i], m_objectAreas[i]});
    std::vector<Box> boxes = DropNoise(objects, m_settings.noiseArea, m_settings.removeBorder ? &edge : nullptr);
    if (m_settings.segmentationMode == ESegmentationMode_RepasteObjects)
        boxes = Repaste(std::move(boxes), m_settings.charSpacing, limits);
    if (m_settings.cutLargeChars)
        boxes = CutLarge(boxes, m_settings.maxCharWidth, m_settings.relativeSpacing);
    boxes = ReadingOrder(FilterSizes(boxes, limits, m_settings.removeNarrowOrFlat));

    m_chars.clear();
    for (const Box& box : boxes)
        m_chars.push_back({box, {}, {}, 0});
}

const EOCR::FoundChar& EOCR::CheckedChar(int index) const
{
    CheckRange(index, 0, GetNumChars() - 1, EError_ParametersOutOfRange);
    return m_chars[size_t(index)];
}

int EOCR::GetCharWidth(int index) const
{
    return CheckedChar(index).box.Width();
}

int EOCR::GetCharHeight(int index) const
{
    return CheckedChar(index).box.Height();
}

int EOCR::GetCharLeft(int index) const
{
    return CheckedChar(index).box.left;
}

int EOCR::GetCharTop(int index) const
{
    return CheckedChar(index).box.top;
}

int EOCR::GetCharRight(int index) const
{
    return CheckedChar(index).box.right;
}

int EOCR::GetCharBottom(int index) const
{
    return CheckedChar(index).box.bottom;
}

int EOCR::GetCharOrgX(int index) const
{
    return index >= 0 && index < GetNumChars() ? m_chars[size_t(index)].box.left : -1;
}

int EOCR::GetCharOrgY(int index) const
{
    return index >= 0 && index < GetNumChars() ? m_chars[size_t(index)].box.top : -1;
}

int EOCR::GetFirstCharCode(int index) const
{
    return index >= 0 && index < GetNumChars() ? m_chars[size_t(index)].first.code : 0;
}

float EOCR::GetFirstCharError(int index) const
{
    return index >= 0 && index < GetNumChars() ? m_chars[size_t(index)].first.error : -1;
}

int EOCR::GetSecondCharCode(int index) const
{
    return CheckedChar(index).second.code;
}

float EOCR::GetSecondCharError(int index) const
{
    return index >= 0 && index < GetNumChars() ? m_chars[size_t(index)].second.error : -1;
}

float EOCR::GetCharConfidence(int index) const
{
    return index >= 0 && index < GetNumChars() ? m_chars[size_t(index)].confidence : -1;
}

bool EOCR::HitChars(int x, int y, int& index, float zoomX, float zoomY, float panX, float panY) const
{
    const ViewTransform view(zoomX, zoomY, panX, panY);
    for (int i = 0; i < GetNumChars(); ++i)
    {
        const Box& box = m_chars[size_t(i)].box;
        const int left = static_cast<int>(std::floor(view.X(float(box.left))));
        const int right = static_cast<int>(std::ceil(view.X(float(box.right + 1))));
        const int top = static_cast<int>(std::floor(view.Y(float(box.top))));
        const int bottom = static_cast<int>(std::ceil(view.Y(float(box.bottom + 1))));
        if (x >= left && x < right && y >= top && y < bottom)
        {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

void EOCR::DrawChar(EDrawAdapter* adapter, int index, float zoomX, float zoomY, float panX, float panY) const
{
    const Box& box = CheckedChar(index).box;
    const ViewTransform view(zoomX, zoomY, panX, panY);
    const int left = RoundToNearest(view.X(float(box.left))), top = RoundToNearest(view.Y(float(box.top)));
    const int right = RoundToNearest(view.X(float(box.right + 1))),
              bottom = RoundToNearest(view.Y(float(box.bottom + 1)));
    CheckNotNull(adapter).DrawRectangle(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

void EOCR::NewFont(int patternWidth, int patternHeight)
{
    Check(patternWidth >= 1, EError_Parameter1OutOfRange);
    Check(patternHeight >= 1, EError_Parameter2OutOfRange);
    m_settings.patternWidth = patternWidth;
    m_settings.patternHeight = patternHeight;
    m_patterns.clear();
}

void EOCR::LearnPattern(const EROIBW8* roi, int index, int code, uint32_t classes, bool useLastLevel)
{
    CheckedSource(roi);
    // The characters were found in the segmented ROI: another would give the pattern of whatever lies there.
    if (!m_chars.empty() && PlaceOf(*roi) != m_segmentedPlace)
        throw EException(EError_Parameter1OutOfRange,
                         "LearnPattern takes the ROI that BuildObjects and FindAllChars segmented");
    CheckRange(index, 0, GetNumChars() - 1, EError_Parameter2OutOfRange);
    CheckCharacterCode(code);
    const Box& box = m_chars[size_t(index)].box;
    Check(box.Width() >= m_settings.patternWidth && box.Height() >= m_settings.patternHeight, EError_CharacterTooSmall);

    int level = useLastLevel && m_segmented ? m_lastLevel : m_settings.threshold;
    if (level < 0)
        level = ZarnImage::AutoThreshold(roi, level, m_settings.relativeThreshold).Value;
    const InkImage ink = InkOf(*roi, level, m_settings.textColor);
    m_patterns.push_back({code, classes, box.Width(), box.Height(),
                          SampleBox(ink, box, 0, 0, m_settings.patternWidth, m_settings.patternHeight)});
}

EOCR::Pattern& EOCR::CheckedPattern(int index)
{
    CheckRange(index, 0, GetNumPatterns() - 1, EError_ParametersOutOfRange);
    return m_patterns[size_t(index)];
}

const EOCR::Pattern& EOCR::CheckedPattern(int index) const
{
    CheckRange(index, 0, GetNumPatterns() - 1, EError_ParametersOutOfRange);
    return m_patterns[size_t(index)];
}

int EOCR::GetPatternCode(int index) const
{
    return CheckedPattern(index).code;
}

void EOCR::SetPatternCode(int index, int code)
{
    Pattern& pattern = CheckedPattern(index);
    CheckCharacterCode(code);
    pattern.code = code;
}

void EOCR::CheckCharacterCode(int code)
{
    // A reading is a string of bytes: 0 would end it in C, and a larger code has no byte.
    if (code < kLowestCharacterCode || code > kHighestCharacterCode)
        throw EException(EError_CharacterCodeOutOfRange,
                         "The character code " + std::to_string(code) + " is no character - Use a code from 1 to 255");
}

uint32_t EOCR::GetPatternClass(int index) const
{
    return CheckedPattern(index).classes;
}

void EOCR::SetPatternClass(int index, uint32_t classes)
{
    CheckedPattern(index).classes = classes;
}

} // namespace Veltrane::Ambrix
