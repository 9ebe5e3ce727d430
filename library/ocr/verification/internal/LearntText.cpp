#include "ocr/verification/internal/LearntText.h"

#include "core/Zarn.h"
#include "imaging/statistics/AutoThreshold.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Veltrane::Ambrix::OCV_Internals
{
namespace
{

/// Around a character or a text: its patch holds a little of the ground, so that its edges count in the correlation.
constexpr int kPatchMargin = 3;

/// Around a character's box, where its ink is counted: room for the turn of its text.
constexpr int kInkMargin = 1;

/// How far a character is looked for around the place that its text gives it: well beyond the position limit, so
/// that a misplaced character is found and measured rather than missed.
constexpr int kCharSearchRadius = 8;

/// The least correlation at which a text counts as found.
constexpr float kMinTextScore = 0.5f;

EOCVBox Grown(const EOCVBox& box, int margin)
{
    return {box.X - margin, box.Y - margin, box.Width + 2 * margin, box.Height + 2 * margin};
}

EOCVBox Moved(const EOCVBox& box, int dx, int dy)
{
    return {box.X + dx, box.Y + dy, box.Width, box.Height};
}

EOCVBox Intersection(const EOCVBox& first, const EOCVBox& second)
{
    const int left = std::max(first.X, second.X), top = std::max(first.Y, second.Y);
    const int right = std::min(first.Right(), second.Right()), bottom = std::min(first.Bottom(), second.Bottom());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool Holds(const EOCVBox& search, const EOCVBox& patch)
{
    return search.Width >= patch.Width && search.Height >= patch.Height;
}

/// A ROI of the top image over a box in its coordinates.
EROIBW8 Over(const EROIBW8& roi, const EOCVBox& box)
{
    return EROIBW8(roi.GetTopParent(), box.X, box.Y, box.Width, box.Height);
}

struct Found
{
    float x = 0; ///< The pattern's reference point, in the coordinates of the top image.
    float y = 0;
    float angle = 0;
    float score = 0;
};

/// The best position in a box of the top image, if the whole pattern lies in it.
std::optional<Found> BestPosition(EMatcher& matcher, const EROIBW8& roi, const EOCVBox& search)
{
    const EROIBW8 searched = Over(roi, search);
    matcher.SetMaxPositions(1);
    matcher.Match(&searched);
    if (matcher.GetNumPositions() == 0)
        return {};
    const EMatchPosition position = matcher.GetPosition(0);
    if (position.AreaRatio < 1)
        return {};
    return Found{search.X + position.CenterX, search.Y + position.CenterY, position.Angle, position.Score};
}

/// Learns a patch and finds it where it was learnt.
void LearnPatch(EMatcher& matcher, const EROIBW8& pattern, const EOCVBox& area, const EOCVBox& patch, float& x,
                float& y)
{
    const EROIBW8 roi = Over(pattern, patch);
    matcher.LearnPattern(&roi);
    const std::optional<Found> self = BestPosition(matcher, pattern, Intersection(Grown(patch, 1), area));
    x = self ? self->x : patch.CenterX();
    y = self ? self->y : patch.CenterY();
}

bool IsInk(int value, int level, EOCVInk ink)
{
    return ink == EOCVInk_Dark ? value <= level : value > level;
}

void Judge(EOCVChar& item, int learntArea, const InspectionSettings& settings)
{
    item.AreaDeviation = learntArea > 0 ? static_cast<float>(item.InkArea - learntArea) / static_cast<float>(learntArea)
                                        : (item.InkArea > 0 ? 1.0f : 0.0f);
    item.PositionPassed = item.PositionError <= settings.maxPositionError;
    item.AreaPassed = std::abs(item.AreaDeviation) <= settings.maxAreaDeviation;
    item.CorrelationPassed = item.Correlation >= settings.minCorrelation;
    item.Passed = item.PositionPassed && item.AreaPassed && item.CorrelationPassed;
}

} // namespace

int InkLevel(const EROIBW8& roi, uint32_t threshold)
{
    if (threshold <= 255)
        return static_cast<int>(threshold);
    return ZarnImage::AutoThreshold(&roi, static_cast<int>(threshold)).Value;
}

int CountInk(const EROIBW8& roi, const EOCVBox& area, const EOCVBox& box, int level, EOCVInk ink)
{
    const EOCVBox counted = Intersection(box, area);
    const EBaseROI& top = *roi.GetTopParent();
    int count = 0;
    for (int y = counted.Y; y < counted.Bottom(); ++y)
    {
        const uint8_t* row = top.PixelAt(counted.X, y);
        for (int x = 0; x < counted.Width; ++x)
            count += IsInk(row[x], level, ink) ? 1 : 0;
    }
    return count;
}

LearntText LearnText(const EROIBW8& pattern, const EOCVBox& area, const EOCVText& text,
                     const std::vector<const EOCVChar*>& chars, int level, EOCVInk ink)
{
    LearntText learnt;
    learnt.text = text;
    learnt.patch = Intersection(Grown(text.Box, kPatchMargin), area);
    LearnPatch(learnt.matcher, pattern, area, learnt.patch, learnt.x, learnt.y);
    for (const EOCVChar* item : chars)
    {
        LearntChar& learntChar = learnt.chars.emplace_back();
        learntChar.box = item->Box;
        learntChar.patch = Intersection(Grown(item->Box, kPatchMargin), area);
        LearnPatch(learntChar.matcher, pattern, area, learntChar.patch, learntChar.x, learntChar.y);
        learntChar.inkArea = CountInk(pattern, area, Grown(item->Box, kInkMargin), level, ink);
        learnt.templateChars.push_back(*item);
    }
    return learnt;
}

EOCVText InspectText(const EROIBW8& print, LearntText& text, const InspectionSettings& settings, int textIndex,
                     std::vector<EOCVChar>& chars)
{
    const EOCVBox area{print.GetTotalOrgX(), print.GetTotalOrgY(), print.GetWidth(), print.GetHeight()};

    EOCVText found = text.text;
    found.Chars.clear();
    found.Found = found.Passed = false;
    found.Score = found.Angle = 0;
    found.CenterX = text.text.Box.CenterX();
    found.CenterY = text.text.Box.CenterY();

    // The pattern must lie wholly in the searched box, so a text that would leave the print is not found.
    std::optional<Found> pose;
    const EOCVBox search = Intersection(Grown(text.patch, settings.shiftTolerance), area);
    if (Holds(search, text.patch))
    {
        text.matcher.SetMinAngle(-settings.angleTolerance);
        text.matcher.SetMaxAngle(settings.angleTolerance);
        text.matcher.SetMinScore(kMinTextScore);
        pose = BestPosition(text.matcher, print, search);
    }

    float dx = 0, dy = 0, radians = 0;
    if (pose)
    {
        dx = pose->x - text.x;
        dy = pose->y - text.y;
        radians = Zarn::ToRadians(pose->angle);
        found.Found = true;
        found.Score = pose->score;
        found.Angle = pose->angle;
        found.Box = Moved(text.text.Box, static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
        found.CenterX = text.text.Box.CenterX() + dx;
        found.CenterY = text.text.Box.CenterY() + dy;
    }

    bool allPassed = true;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    for (size_t place = 0; place < text.chars.size(); ++place)
    {
        LearntChar& learnt = text.chars[place];
        EOCVChar item = text.templateChars[place];
        item.Text = textIndex;
        item.IndexInText = static_cast<int>(place);
        item.Angle = found.Angle;

        // Where the text's pose puts the character, turned about the text's reference point.
        const float offsetX = learnt.x - text.x, offsetY = learnt.y - text.y;
        const float expectedX = text.x + dx + offsetX * cosine - offsetY * sine;
        const float expectedY = text.y + dy + offsetX * sine + offsetY * cosine;
        float moveX = expectedX - learnt.x, moveY = expectedY - learnt.y;

        std::optional<Found> placed;
        const EOCVBox charSearch = Intersection(
            Grown(Moved(learnt.patch, static_cast<int>(std::lround(moveX)), static_cast<int>(std::lround(moveY))),
                  kCharSearchRadius),
            area);
        if (pose && Holds(charSearch, learnt.patch))
        {
            learnt.matcher.SetMinAngle(pose->angle);
            learnt.matcher.SetMaxAngle(pose->angle);
            learnt.matcher.SetMinScore(-1);
            placed = BestPosition(learnt.matcher, print, charSearch);
        }
        if (placed)
        {
            moveX = placed->x - learnt.x;
            moveY = placed->y - learnt.y;
            item.PositionError = std::hypot(placed->x - expectedX, placed->y - expectedY);
            item.Correlation = placed->score;
        }
        else
        {
            item.PositionError = pose ? static_cast<float>(kCharSearchRadius) : 0;
            item.Correlation = 0;
        }
        item.Box = Moved(learnt.box, static_cast<int>(std::lround(moveX)), static_cast<int>(std::lround(moveY)));
        item.CenterX = learnt.box.CenterX() + moveX;
        item.CenterY = learnt.box.CenterY() + moveY;
        item.InkArea = CountInk(print, area, Grown(item.Box, kInkMargin), settings.level, settings.ink);
        Judge(item, learnt.inkArea, settings);
        if (!pose)
            item.Passed = item.PositionPassed = item.AreaPassed = item.CorrelationPassed = false;
        allPassed = allPassed && item.Passed;

        found.Chars.push_back(static_cast<int>(chars.size()));
        chars.push_back(std::move(item));
    }
    found.Passed = found.Found && allPassed;
    return found;
}

} // namespace Veltrane::Ambrix::OCV_Internals
