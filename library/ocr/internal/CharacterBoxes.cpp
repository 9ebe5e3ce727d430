#include "ocr/internal/CharacterBoxes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace Veltrane::Ambrix::OCRInternals
{
namespace
{

Box Union(const Box& a, const Box& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

/// The pixels between two spans, 0 where they overlap or touch.
int Gap(int firstStart, int firstEnd, int secondStart, int secondEnd)
{
    return std::max(0, std::max(firstStart, secondStart) - std::min(firstEnd, secondEnd) - 1);
}

/// The distance of two boxes that may be united, or none.
std::optional<int> PasteDistance(const Box& a, const Box& b, int spacing, const CharLimits& limits)
{
    const int across = Gap(a.left, a.right, b.left, b.right), down = Gap(a.top, a.bottom, b.top, b.bottom);
    if (across >= spacing || down >= spacing)
        return {};
    const Box united = Union(a, b);
    if (united.Width() > limits.maxWidth || united.Height() > limits.maxHeight)
        return {};
    return std::max(across, down);
}

} // namespace

std::vector<Box> DropNoise(const std::vector<InkObject>& objects, int noiseArea, const Box* edge)
{
    std::vector<Box> boxes;
    for (const InkObject& object : objects)
    {
        if (object.area < noiseArea)
            continue;
        const Box& box = object.box;
        if (edge &&
            (box.left <= edge->left || box.top <= edge->top || box.right >= edge->right || box.bottom >= edge->bottom))
            continue;
        boxes.push_back(box);
    }
    return boxes;
}

std::vector<Box> Repaste(std::vector<Box> boxes, int spacing, const CharLimits& limits)
{
    // The pairs that may be united, with their distances. Uniting changes only the pairs of the new box, so the list is
    // kept and mended rather than built anew after each union.
    struct Pair
    {
        int distance;
        size_t first;
        size_t second;
    };
    std::vector<bool> alive(boxes.size(), true);
    std::vector<Pair> pairs;
    auto addPairsOf = [&](size_t index) {
        for (size_t other = 0; other < boxes.size(); ++other)
            if (other != index && alive[other])
                if (const auto distance = PasteDistance(boxes[index], boxes[other], spacing, limits))
                    pairs.push_back({*distance, std::min(index, other), std::max(index, other)});
    };
    // Sorted by their left edges, a box can only be united with the boxes that start less than the maximum width after
    // it.
    std::vector<size_t> byLeft(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        byLeft[i] = i;
    std::sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) { return boxes[a].left < boxes[b].left; });
    for (size_t i = 0; i < byLeft.size(); ++i)
        for (size_t j = i + 1; j < byLeft.size(); ++j)
        {
            const Box &a = boxes[byLeft[i]], &b = boxes[byLeft[j]];
            if (b.left - a.left >= limits.maxWidth) // the union would be too wide, and so with every later box
                break;
            if (const auto distance = PasteDistance(a, b, spacing, limits))
                pairs.push_back({*distance, std::min(byLeft[i], byLeft[j]), std::max(byLeft[i], byLeft[j])});
        }

    for (;;)
    {
        std::erase_if(pairs, [&](const Pair& pair) { return !alive[pair.first] || !alive[pair.second]; });
        if (pairs.empty())
            break;
        const Pair closest = *std::min_element(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
            return std::tie(a.distance, a.first, a.second) < std::tie(b.distance, b.first, b.second);
        });
        alive[closest.second] = false;
        boxes[closest.first] = Union(boxes[closest.first], boxes[closest.second]);
        std::erase_if(pairs,
                      [&](const Pair& pair) { return pair.first == closest.first || pair.second == closest.first; });
        addPairsOf(closest.first);
    }

    std::vector<Box> united;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (alive[i])
            united.push_back(boxes[i]);
    return united;
}

std::vector<Box> CutLarge(const std::vector<Box>& boxes, int maxWidth, float relativeSpacing)
{
    std::vector<Box> cut;
    for (const Box& box : boxes)
    {
        const int width = box.Width();
        if (width <= maxWidth || maxWidth <= 0)
        {
            cut.push_back(box);
            continue;
        }
        const int parts = (width + maxWidth - 1) / maxWidth;
        const double partWidth = width / (parts + (parts - 1) * double{relativeSpacing});
        const double step = partWidth * (1 + double{relativeSpacing});
        for (int part = 0; part < parts; ++part)
        {
            const double start = box.left + part * step;
            Box piece = box;
            piece.left = static_cast<int>(std::lround(start));
            piece.right = std::max(piece.left, static_cast<int>(std::lround(start + partWidth)) - 1);
            cut.push_back(piece);
        }
    }
    return cut;
}

std::vector<Box> FilterSizes(const std::vector<Box>& boxes, const CharLimits& limits, bool narrowOrFlat)
{
    std::vector<Box> kept;
    for (const Box& box : boxes)
    {
        const int width = box.Width(), height = box.Height();
        if (width > limits.maxWidth || height > limits.maxHeight)
            continue;
        const bool narrow = width < limits.minWidth, flat = height < limits.minHeight;
        if (narrowOrFlat ? narrow || flat : narrow && flat)
            continue;
        kept.push_back(box);
    }
    return kept;
}

std::vector<Box> ReadingOrder(std::vector<Box> boxes)
{
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });

    struct Line
    {
        int top;
        int bottom;
        std::vector<Box> boxes;
    };
    std::vector<Line> lines;
    for (const Box& box : boxes)
    {
        // Twice the centre, so that it stays a whole number.
        const int centre2 = box.top + box.bottom;
        auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& candidate) {
            return 2 * candidate.top <= centre2 && centre2 <= 2 * candidate.bottom;
        });
        if (line == lines.end())
        {
            lines.push_back({box.top, box.bottom, {box}});
            continue;
        }
        line->top = std::min(line->top, box.top);
        line->bottom = std::max(line->bottom, box.bottom);
        line->boxes.push_back(box);
    }

    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
    std::vector<Box> ordered;
    for (Line& line : lines)
    {
        std::stable_sort(line.boxes.begin(), line.boxes.end(),
                         [](const Box& a, const Box& b) { return a.left < b.left; });
        ordered.insert(ordered.end(), line.boxes.begin(), line.boxes.end());
    }
    return ordered;
}

} // namespace Veltrane::Ambrix::OCRInternals
