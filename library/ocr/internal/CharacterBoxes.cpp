#include "ocr/internal/CharacterBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>
#include <utility>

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

namespace
{

/// The boxes that may still be united, filed by the cells of a grid that each covers: a box can only pair with those
/// that lie within the spacing and within the largest size of it, which a few cells hold.
class BoxGrid
{
public:
    BoxGrid(const std::vector<Box>& boxes, const std::vector<bool>& indexed, int spacing, const CharLimits& limits)
        : m_boxes(boxes), m_spacing(spacing), m_limits(limits),
          m_cell(std::clamp(std::min(limits.maxWidth, limits.maxHeight) / 2, 8, 256)), m_seen(boxes.size(), 0)
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (indexed[i])
            {
                m_left = std::min(m_left, boxes[i].left);
                m_top = std::min(m_top, boxes[i].top);
                m_right = std::max(m_right, boxes[i].right);
                m_bottom = std::max(m_bottom, boxes[i].bottom);
            }
        if (m_left > m_right)
            return;
        m_columns = (int64_t{m_right} - m_left) / m_cell + 1;
        m_rows = (int64_t{m_bottom} - m_top) / m_cell + 1;
        m_cells.resize(size_t(m_columns * m_rows));
        for (size_t i = 0; i < boxes.size(); ++i)
            if (indexed[i])
                File(i);
    }

    /// Files a box in every cell that it covers now; a union only ever grows a box, within the grid's bounds.
    void File(size_t index)
    {
        const Box& box = m_boxes[index];
        ForEachCell(box.left, box.top, box.right, box.bottom,
                    [&](std::vector<size_t>& cell) { cell.push_back(index); });
    }

    /// Calls back once with each other box that lies near enough to be united with this one, dead ones included.
    template <class Callback>
    void ForEachNeighbour(size_t index, Callback callback)
    {
        if (m_cells.empty())
            return;
        const Box& box = m_boxes[index];
        // Within the spacing, and not so far that the union would be too large.
        const int64_t left = std::max(int64_t{box.left} - m_spacing, int64_t{box.right} - m_limits.maxWidth + 1);
        const int64_t right = std::min(int64_t{box.right} + m_spacing, int64_t{box.left} + m_limits.maxWidth - 1);
        const int64_t top = std::max(int64_t{box.top} - m_spacing, int64_t{box.bottom} - m_limits.maxHeight + 1);
        const int64_t bottom = std::min(int64_t{box.bottom} + m_spacing, int64_t{box.top} + m_limits.maxHeight - 1);
        ++m_stamp;
        m_seen[index] = m_stamp;
        ForEachCell(left, top, right, bottom, [&](const std::vector<size_t>& cell) {
            for (const size_t other : cell)
                if (std::exchange(m_seen[other], m_stamp) != m_stamp)
                    callback(other);
        });
    }

private:
    template <class Action>
    void ForEachCell(int64_t left, int64_t top, int64_t right, int64_t bottom, Action action)
    {
        const int64_t firstColumn = std::max<int64_t>(0, (left - m_left) / m_cell);
        const int64_t lastColumn = std::min<int64_t>(m_columns - 1, (right - m_left) / m_cell);
        const int64_t firstRow = std::max<int64_t>(0, (top - m_top) / m_cell);
        const int64_t lastRow = std::min<int64_t>(m_rows - 1, (bottom - m_top) / m_cell);
        if (right < m_left || bottom < m_top)
            return;
        for (int64_t row = firstRow; row <= lastRow; ++row)
            for (int64_t column = firstColumn; column <= lastColumn; ++column)
                action(m_cells[size_t(row * m_columns + column)]);
    }

    const std::vector<Box>& m_boxes;
    int m_spacing;
    CharLimits m_limits;
    int m_cell;
    int m_left = std::numeric_limits<int>::max(), m_top = std::numeric_limits<int>::max();
    int m_right = std::numeric_limits<int>::min(), m_bottom = std::numeric_limits<int>::min();
    int64_t m_columns = 0, m_rows = 0;
    std::vector<std::vector<size_t>> m_cells;
    std::vector<uint32_t> m_seen;
    uint32_t m_stamp = 0;
};

} // namespace

std::vector<Box> Repaste(std::vector<Box> boxes, int spacing, const CharLimits& limits)
{
    // The closest pair is united first, ties going to the lowest indices; the union takes the place of the first box
    // and its pairs are found anew. The pairs wait in a heap, and one whose box has been united since it was made is
    // skipped when it comes up: the live pairs are then exactly those that a list mended after each union would hold.
    struct Pair
    {
        int distance;
        size_t first, second;
        uint32_t firstVersion, secondVersion;

        bool operator>(const Pair& other) const
        {
            return std::tie(distance, first, second) > std::tie(other.distance, other.first, other.second);
        }
    };

    // A box beyond the largest size can be united with none, for the union would be larger still: it is not filed.
    std::vector<bool> alive(boxes.size()), removed(boxes.size(), false);
    for (size_t i = 0; i < boxes.size(); ++i)
        alive[i] = boxes[i].Width() <= limits.maxWidth && boxes[i].Height() <= limits.maxHeight;
    std::vector<uint32_t> version(boxes.size(), 0);
    BoxGrid grid(boxes, alive, spacing, limits);

    std::priority_queue<Pair, std::vector<Pair>, std::greater<>> pairs;
    const auto addPairsOf = [&](size_t index, bool onlyLater) {
        grid.ForEachNeighbour(index, [&](size_t other) {
            if (!alive[other] || (onlyLater && other < index))
                return;
            if (const auto distance = PasteDistance(boxes[index], boxes[other], spacing, limits))
            {
                const size_t first = std::min(index, other), second = std::max(index, other);
                pairs.push({*distance, first, second, version[first], version[second]});
            }
        });
    };
    for (size_t i = 0; i < boxes.size(); ++i)
        if (alive[i])
            addPairsOf(i, true);

    while (!pairs.empty())
    {
        const Pair closest = pairs.top();
        pairs.pop();
        if (!alive[closest.first] || !alive[closest.second] || version[closest.first] != closest.firstVersion ||
            version[closest.second] != closest.secondVersion)
            continue;
        alive[closest.second] = false;
        removed[closest.second] = true;
        boxes[closest.first] = Union(boxes[closest.first], boxes[closest.second]);
        ++version[closest.first];
        grid.File(closest.first);
        addPairsOf(closest.first, false);
    }

    std::vector<Box> united;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!removed[i])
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
