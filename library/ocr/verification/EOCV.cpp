#include "ocr/verification/EOCV.h"

#include "blob/classic/ECodedImage.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "imaging/statistics/AutoThreshold.h"
#include "ocr/verification/internal/LearntText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Veltrane::Ambrix
{
namespace
{

using namespace OCV_Internals;

template <class Item>
const Item& ItemAt(const std::vector<Item>& items, int index)
{
    Check(index >= 0 && index < static_cast<int>(items.size()), EError_Parameter1OutOfRange);
    return items[static_cast<size_t>(index)];
}

/// A rubber band takes the items that it holds; a click, the item under it.
template <class Item>
void ToggleSelection(std::vector<Item>& items, int x, int y, int width, int height, bool clear)
{
    const EOCVBox band{x, y, width, height};
    for (Item& item : items)
        if (band.Contains(item.Box) || item.Box.Contains(band))
            item.Selected = !clear && !item.Selected;
}

bool IsDrawn(bool selected, EOCVSelection which)
{
    return which == EOCVSelection_All || selected == (which == EOCVSelection_Selected);
}

/// The outline of a box turned about its centre, on the display.
void DrawBox(EDrawAdapter& adapter, const EOCVBox& box, float radians, const ViewTransform& view)
{
    if (radians == 0)
    {
        const int left = static_cast<int>(std::floor(view.X(static_cast<float>(box.X))));
        const int top = static_cast<int>(std::floor(view.Y(static_cast<float>(box.Y))));
        const int right = static_cast<int>(std::floor(view.X(static_cast<float>(box.Right()))));
        const int bottom = static_cast<int>(std::floor(view.Y(static_cast<float>(box.Bottom()))));
        adapter.DrawRectangle(left, top, std::max(1, right - left), std::max(1, bottom - top));
        return;
    }
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float centerX = box.CenterX(), centerY = box.CenterY();
    const float halfWidth = box.Width / 2.0f, halfHeight = box.Height / 2.0f;
    DisplayPoint corners[4];
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const float dx = signs[i][0] * halfWidth, dy = signs[i][1] * halfHeight;
        corners[i] = {view.X(centerX + dx * cosine - dy * sine), view.Y(centerY + dx * sine + dy * cosine)};
    }
    adapter.DrawPolygon(corners);
}

template <class Item>
void DrawItems(const std::vector<Item>& items, EDrawAdapter* adapter, EOCVSelection which, float zoomX, float zoomY,
               float panX, float panY)
{
    EDrawAdapter& target = CheckNotNull(adapter);
    const ViewTransform view(zoomX, zoomY, panX, panY);
    for (const Item& item : items)
        if (IsDrawn(item.Selected, which))
        {
            float radians = 0;
            if constexpr (requires { item.Angle; })
                radians = Zarn::ToRadians(item.Angle);
            DrawBox(target, item.Box, radians, view);
        }
}

EOCVBox RunBox(const ECodedImageRun& run, int orgX, int orgY)
{
    return {orgX + run.X, orgY + run.Y, run.Length, 1};
}

void CheckFactor(float factor)
{
    Check(factor > 0 && std::isfinite(factor), EError_Parameter1OutOfRange);
}

} // namespace

EOCVBox EOCVBox::United(const EOCVBox& other) const
{
    if (Width <= 0 || Height <= 0)
        return other;
    if (other.Width <= 0 || other.Height <= 0)
        return *this;
    const int left = std::min(X, other.X), top = std::min(Y, other.Y);
    return {left, top, std::max(Right(), other.Right()) - left, std::max(Bottom(), other.Bottom()) - top};
}

EOCV::EOCV()
    : m_learningThreshold(static_cast<uint32_t>(EThresholdMode_MinResidue)),
      m_templateImage(std::make_unique<EImageBW8>()), m_codedImage(std::make_unique<ECodedImage>()),
      m_inspectionThreshold(static_cast<uint32_t>(EThresholdMode_MinResidue))
{
}

EOCV::~EOCV() = default;

void EOCV::AddTouchUpLine(int startX, int startY, int endX, int endY, bool white)
{
    m_lines.push_back({startX, startY, endX, endY, white});
}

void EOCV::RemoveLastTouchUpLine()
{
    if (!m_lines.empty())
        m_lines.pop_back();
}

void EOCV::RemoveAllTouchUpLines()
{
    m_lines.clear();
}

void EOCV::DrawTouchUpLine(EROIBW8* roi, int startX, int startY, int endX, int endY, bool white)
{
    const PixelHandling::PixelView pixels = CheckedView(roi);
    const uint8_t ink = white ? 255 : 0;
    // Bresenham's walk, which sets both ends and one pixel per step along the longer axis.
    const int dx = std::abs(endX - startX), dy = -std::abs(endY - startY);
    const int stepX = startX < endX ? 1 : -1, stepY = startY < endY ? 1 : -1;
    for (int x = startX, y = startY, error = dx + dy;;)
    {
        if (x >= 0 && y >= 0 && x < pixels.width && y < pixels.height)
            pixels.At(x, y) = ink;
        if (x == endX && y == endY)
            break;
        const int twice = 2 * error;
        if (twice >= dy)
        {
            error += dy;
            x += stepX;
        }
        if (twice <= dx)
        {
            error += dx;
            y += stepY;
        }
    }
}

void EOCV::CreateTemplateObjects(const EROIBW8* pattern)
{
    CheckedView(pattern);
    const int orgX = pattern->GetTotalOrgX(), orgY = pattern->GetTotalOrgY();
    auto image = std::make_unique<EImageBW8>(*pattern);
    for (const TouchUpLine& line : m_lines)
        DrawTouchUpLine(image.get(), line.startX - orgX, line.startY - orgY, line.endX - orgX, line.endY - orgY,
                        line.white);

    const int level = InkLevel(*image, m_learningThreshold);
    auto coded = std::make_unique<ECodedImage>();
    coded->SetThreshold(static_cast<uint32_t>(level));
    if (m_ink == EOCVInk_Dark)
    {
        coded->SetWhiteClass(0);
        coded->SetBlackClass(1);
    }
    coded->BuildObjects(image.get());

    std::vector<EOCVObject> objects;
    for (const ECodedImageObject* object = coded->FirstObject(); object; object = coded->NextObject(object))
    {
        EOCVObject item;
        for (const ECodedImageRun& run : *object)
        {
            item.Box = item.Box.United(RunBox(run, orgX, orgY));
            item.Area += run.Length;
        }
        objects.push_back(item);
    }
    std::stable_sort(objects.begin(), objects.end(),
                     [](const EOCVObject& first, const EOCVObject& second) { return first.Box.X < second.Box.X; });

    m_templateImage = std::move(image);
    m_codedImage = std::move(coded);
    m_templateOrgX = orgX;
    m_templateOrgY = orgY;
    m_templateLevel = level;
    m_objects = std::move(objects);
    m_chars.clear();
    m_texts.clear();
    ForgetLearning();
}

void EOCV::CreateTemplateChars()
{
    std::vector<EOCVChar> chars;
    for (int index = 0; index < GetNumTemplateObjects(); ++index)
        if (m_objects[static_cast<size_t>(index)].Selected)
        {
            EOCVChar item;
            item.Objects = {index};
            item.Box = m_objects[static_cast<size_t>(index)].Box;
            chars.push_back(item);
        }
    Check(!chars.empty(), EError_NoObjectSelected);
    m_chars = std::move(chars);
    m_texts.clear();
    ForgetLearning();
}

void EOCV::GroupSelectedObjects()
{
    EOCVChar group;
    for (int index = 0; index < GetNumTemplateObjects(); ++index)
        if (m_objects[static_cast<size_t>(index)].Selected)
        {
            group.Objects.push_back(index);
            group.Box = group.Box.United(m_objects[static_cast<size_t>(index)].Box);
        }
    Check(!group.Objects.empty(), EError_NoObjectSelected);

    std::vector<EOCVChar> chars;
    for (EOCVChar item : m_chars)
    {
        std::erase_if(item.Objects, [this](int object) { return m_objects[static_cast<size_t>(object)].Selected; });
        if (item.Objects.empty())
            continue;
        item.Box = {};
        for (const int object : item.Objects)
            item.Box = item.Box.United(m_objects[static_cast<size_t>(object)].Box);
        chars.push_back(item);
    }
    chars.push_back(group);
    std::stable_sort(chars.begin(), chars.end(),
                     [](const EOCVChar& first, const EOCVChar& second) { return first.Box.X < second.Box.X; });
    m_chars = std::move(chars);
    m_texts.clear();
    ForgetLearning();
}

void EOCV::SplitSelectedChars()
{
    std::vector<EOCVChar> chars;
    for (const EOCVChar& item : m_chars)
    {
        if (!item.Selected || item.Objects.size() < 2)
        {
            chars.push_back(item);
            continue;
        }
        for (const int object : item.Objects)
        {
            EOCVChar single;
            single.Objects = {object};
            single.Box = m_objects[static_cast<size_t>(object)].Box;
            chars.push_back(single);
        }
    }
    for (EOCVChar& item : chars)
        item.Text = item.IndexInText = -1;
    m_chars = std::move(chars);
    m_texts.clear();
    ForgetLearning();
}

namespace
{

/// Gives the characters of each text their place in it, left to right.
void NumberTexts(std::vector<EOCVText>& texts, std::vector<EOCVChar>& chars)
{
    for (EOCVChar& item : chars)
        item.Text = item.IndexInText = -1;
    for (size_t text = 0; text < texts.size(); ++text)
    {
        std::vector<int>& members = texts[text].Chars;
        std::stable_sort(members.begin(), members.end(), [&chars](int first, int second) {
            return chars[static_cast<size_t>(first)].Box.X < chars[static_cast<size_t>(second)].Box.X;
        });
        texts[text].Box = {};
        for (size_t place = 0; place < members.size(); ++place)
        {
            EOCVChar& item = chars[static_cast<size_t>(members[place])];
            item.Text = static_cast<int>(text);
            item.IndexInText = static_cast<int>(place);
            texts[text].Box = texts[text].Box.United(item.Box);
        }
    }
}

} // namespace

void EOCV::CreateTemplateTexts()
{
    std::vector<int> selected;
    for (int index = 0; index < GetNumTemplateChars(); ++index)
        if (m_chars[static_cast<size_t>(index)].Selected)
            selected.push_back(index);
    Check(!selected.empty(), EError_NoObjectSelected);

    // A character whose middle lies within the height of a line joins it; the lines are taken from the top.
    std::stable_sort(selected.begin(), selected.end(), [this](int first, int second) {
        return m_chars[static_cast<size_t>(first)].Box.CenterY() < m_chars[static_cast<size_t>(second)].Box.CenterY();
    });
    std::vector<EOCVText> texts;
    for (const int index : selected)
    {
        const EOCVChar& item = m_chars[static_cast<size_t>(index)];
        if (texts.empty() || item.Box.CenterY() >= static_cast<float>(texts.back().Box.Bottom()))
            texts.emplace_back();
        texts.back().Chars.push_back(index);
        texts.back().Box = texts.back().Box.United(item.Box);
    }
    NumberTexts(texts, m_chars);
    m_texts = std::move(texts);
    ForgetLearning();
}

void EOCV::GroupSelectedChars()
{
    EOCVText group;
    for (int index = 0; index < GetNumTemplateChars(); ++index)
        if (m_chars[static_cast<size_t>(index)].Selected)
            group.Chars.push_back(index);
    Check(!group.Chars.empty(), EError_NoObjectSelected);

    std::vector<EOCVText> texts;
    for (EOCVText text : m_texts)
    {
        std::erase_if(text.Chars, [this](int item) { return m_chars[static_cast<size_t>(item)].Selected; });
        if (!text.Chars.empty())
            texts.push_back(text);
    }
    texts.push_back(group);
    NumberTexts(texts, m_chars);
    m_texts = std::move(texts);
    ForgetLearning();
}

void EOCV::SplitSelectedTexts()
{
    std::vector<EOCVText> texts;
    for (const EOCVText& text : m_texts)
    {
        if (!text.Selected || text.Chars.size() < 2)
        {
            texts.push_back(text);
            continue;
        }
        for (const int item : text.Chars)
        {
            EOCVText single;
            single.Chars = {item};
            texts.push_back(single);
        }
    }
    NumberTexts(texts, m_chars);
    m_texts = std::move(texts);
    ForgetLearning();
}

void EOCV::ForgetLearning()
{
    m_learnt.clear();
    m_foundChars.clear();
    m_foundTexts.clear();
    m_inspected = false;
}

void EOCV::Learn(const EROIBW8* pattern)
{
    CheckedView(pattern);
    const bool anySelected =
        std::any_of(m_texts.begin(), m_texts.end(), [](const EOCVText& text) { return text.Selected; });
    Check(anySelected, EError_NoObjectSelected);
    Check(pattern->GetWidth() == m_templateImage->GetWidth() && pattern->GetHeight() == m_templateImage->GetHeight(),
          EError_ImageSizeMismatch);

    const EOCVBox area{pattern->GetTotalOrgX(), pattern->GetTotalOrgY(), pattern->GetWidth(), pattern->GetHeight()};
    std::vector<LearntText> learnt;
    std::vector<EOCVText> foundTexts;
    std::vector<EOCVChar> foundChars;
    for (const EOCVText& text : m_texts)
    {
        if (!text.Selected)
            continue;
        std::vector<const EOCVChar*> chars;
        for (const int index : text.Chars)
            chars.push_back(&m_chars[static_cast<size_t>(index)]);
        learnt.push_back(LearnText(*pattern, area, text, chars, m_templateLevel, m_ink));

        EOCVText found = text;
        found.Found = found.Passed = true;
        found.Score = 1;
        found.CenterX = text.Box.CenterX();
        found.CenterY = text.Box.CenterY();
        found.Chars.clear();
        for (size_t place = 0; place < chars.size(); ++place)
        {
            EOCVChar item = *chars[place];
            item.Text = static_cast<int>(foundTexts.size());
            item.IndexInText = static_cast<int>(place);
            item.InkArea = learnt.back().chars[place].inkArea;
            item.CenterX = item.Box.CenterX();
            item.CenterY = item.Box.CenterY();
            item.Correlation = 1;
            item.PositionPassed = item.AreaPassed = item.CorrelationPassed = item.Passed = true;
            found.Chars.push_back(static_cast<int>(foundChars.size()));
            foundChars.push_back(item);
        }
        foundTexts.push_back(found);
    }

    m_learnt = std::move(learnt);
    m_foundTexts = std::move(foundTexts);
    m_foundChars = std::move(foundChars);
    m_inspected = false;
}

void EOCV::SetShiftTolerance(int pixels)
{
    Check(pixels >= 0, EError_Parameter1OutOfRange);
    m_shiftTolerance = pixels;
}

float EOCV::GetAngleTolerance() const
{
    return Zarn::FromRadians(m_angleTolerance * std::numbers::pi_v<float> / 180);
}

void EOCV::SetAngleTolerance(float angle)
{
    Check(angle >= 0 && std::isfinite(angle), EError_Parameter1OutOfRange);
    m_angleTolerance = Zarn::ToRadians(angle) * 180 / std::numbers::pi_v<float>;
}

void EOCV::SetPositionSecurityFactor(float factor)
{
    CheckFactor(factor);
    m_positionSecurityFactor = factor;
}

void EOCV::SetQualitySecurityFactor(float factor)
{
    CheckFactor(factor);
    m_qualitySecurityFactor = factor;
}

void EOCV::Inspect(const EROIBW8* print)
{
    Check(IsLearnt(), EError_NoPatternLearnt);
    CheckedView(print);
    InspectionSettings settings;
    settings.level = InkLevel(*print, m_inspectionThreshold);
    settings.ink = m_ink;
    settings.shiftTolerance = m_shiftTolerance;
    settings.angleTolerance = GetAngleTolerance();
    settings.maxPositionError = kPositionLimit * m_positionSecurityFactor;
    settings.maxAreaDeviation = kAreaLimit * m_qualitySecurityFactor;
    settings.minCorrelation = kMinCorrelation;

    std::vector<EOCVText> texts;
    std::vector<EOCVChar> chars;
    for (LearntText& text : m_learnt)
    {
        const int textIndex = static_cast<int>(texts.size());
        EOCVText found = InspectText(*print, text, settings, textIndex, chars);
        texts.push_back(std::move(found));
    }
    m_foundTexts = std::move(texts);
    m_foundChars = std::move(chars);
    m_inspected = true;
}

bool EOCV::IsPassed() const
{
    return m_inspected &&
           std::all_of(m_foundTexts.begin(), m_foundTexts.end(), [](const EOCVText& text) { return text.Passed; });
}

const EOCVObject& EOCV::GetTemplateObject(int index) const
{
    return ItemAt(m_objects, index);
}

const EOCVChar& EOCV::GetTemplateChar(int index) const
{
    return ItemAt(m_chars, index);
}

const EOCVText& EOCV::GetTemplateText(int index) const
{
    return ItemAt(m_texts, index);
}

const EOCVChar& EOCV::GetFoundChar(int index) const
{
    return ItemAt(m_foundChars, index);
}

const EOCVText& EOCV::GetFoundText(int index) const
{
    return ItemAt(m_foundTexts, index);
}

void EOCV::ToggleTemplateObjectSelection(int x, int y, int width, int height, bool clear)
{
    ToggleSelection(m_objects, x, y, width, height, clear);
}

void EOCV::ToggleTemplateCharSelection(int x, int y, int width, int height, bool clear)
{
    ToggleSelection(m_chars, x, y, width, height, clear);
}

void EOCV::ToggleTemplateTextSelection(int x, int y, int width, int height, bool clear)
{
    ToggleSelection(m_texts, x, y, width, height, clear);
}

void EOCV::ToggleFoundCharSelection(int x, int y, int width, int height, bool clear)
{
    ToggleSelection(m_foundChars, x, y, width, height, clear);
}

void EOCV::ToggleFoundTextSelection(int x, int y, int width, int height, bool clear)
{
    ToggleSelection(m_foundTexts, x, y, width, height, clear);
}

void EOCV::DrawTemplateObjects(EDrawAdapter* adapter, EOCVSelection which, float zoomX, float zoomY, float panX,
                               float panY) const
{
    DrawItems(m_objects, adapter, which, zoomX, zoomY, panX, panY);
}

void EOCV::DrawTemplateChars(EDrawAdapter* adapter, EOCVSelection which, float zoomX, float zoomY, float panX,
                             float panY) const
{
    DrawItems(m_chars, adapter, which, zoomX, zoomY, panX, panY);
}

void EOCV::DrawTemplateTexts(EDrawAdapter* adapter, EOCVSelection which, float zoomX, float zoomY, float panX,
                             float panY) const
{
    DrawItems(m_texts, adapter, which, zoomX, zoomY, panX, panY);
}

void EOCV::DrawFoundChars(EDrawAdapter* adapter, EOCVSelection which, float zoomX, float zoomY, float panX,
                          float panY) const
{
    DrawItems(m_foundChars, adapter, which, zoomX, zoomY, panX, panY);
}

void EOCV::DrawFoundTexts(EDrawAdapter* adapter, EOCVSelection which, float zoomX, float zoomY, float panX,
                          float panY) const
{
    DrawItems(m_foundTexts, adapter, which, zoomX, zoomY, panX, panY);
}

} // namespace Veltrane::Ambrix
