#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// An edge on a scanned row or column.
struct ScanTransition
{
    float position = 0;  ///< Along the line.
    bool rising = false; ///< From dark to light.
};

/// The transitions of one line, in the order of their positions.
using ScanLine = std::vector<ScanTransition>;

/// Where a line crosses five stretches in the proportion 1:1:3:1:1, as it does through the core of a finder pattern.
struct FinderRun
{
    float start = 0;       ///< The position of the first edge.
    float end = 0;         ///< The position of the last.
    int line = 0;          ///< The y of the row or the x of the column.
    bool inverted = false; ///< The first, the middle and the last stretch are light.

    float Centre() const { return (start + end) / 2; }
    float Length() const { return end - start; }
};

/// Walks from a transition on, over those of one sense, for as long as they come closer to the target. Gives the index
/// of the closest if it is within the tolerance. Any line whose [i] gives a ScanTransition will do.
template <class Line>
std::optional<int> FindNearestTransition(const Line& transitions, int start, float target, bool rising, float tolerance)
{
    if (transitions.empty())
        return std::nullopt;

    int nearest = start;
    float least = std::abs(target - transitions[start].position);
    for (int i = start + 1; i < std::ssize(transitions); ++i)
    {
        if (transitions[i].rising != rising)
            continue;
        const float distance = std::abs(target - transitions[i].position);
        if (distance >= least)
            break;
        nearest = i;
        least = distance;
    }
    if (transitions[nearest].rising != rising || least > tolerance)
        return std::nullopt;
    return nearest;
}

/// Where on the scanned lines of one direction the runs may start that are worth finding: a bit for each pixel of each
/// line, for runs of either polarity. A position before the first pixel counts as the first, one beyond the last as the
/// last.
class RunStartGrid
{
public:
    /// For the lines 0, step, 2 step ... before the extent across them, each of so many pixels, with no start marked.
    RunStartGrid(int pixels, int extent, int step);

    /// What such a grid takes.
    static std::size_t Bytes(int pixels, int extent, int step);

    /// Marks the pixels of the scanned lines from the first line to the last, from the one that holds the low position
    /// to the one that holds the high one.
    void Mark(int firstLine, int lastLine, double low, double high, bool inverted);

    /// The starts of one scanned line.
    class Line
    {
    public:
        bool MayStartAt(float position, bool inverted) const
        {
            const std::size_t pixel = Pixel(position, m_lastPixel);
            return (m_words[pixel / kBitsPerWord * m_wordStride + inverted] >> (pixel % kBitsPerWord) & 1) != 0;
        }

    private:
        friend class RunStartGrid;
        Line(const std::uint64_t* words, std::size_t wordStride, double lastPixel)
            : m_words(words), m_wordStride(wordStride), m_lastPixel(lastPixel)
        {
        }

        const std::uint64_t* m_words;
        std::size_t m_wordStride;
        double m_lastPixel;
    };
    Line LineAt(int line) const;

private:
    static constexpr std::size_t kBitsPerWord = 64;

    static std::size_t Words(int pixels, int extent, int step);
    /// The pixel that holds a position. Never falls as the position rises.
    static std::size_t Pixel(double position, double lastPixel)
    {
        return position > 0 ? static_cast<std::size_t>(std::min(position, lastPixel)) : 0;
    }
    std::ptrdiff_t LineIndex(int line) const { return m_step == 2 ? line >> 1 : line / m_step; }

    int m_step;
    std::ptrdiff_t m_lines;
    double m_lastPixel;
    /// Gives back words that were mapped for the grid, or taken from the heap under the address sanitizer.
    struct Release
    {
        std::size_t bytes = 0;
        void operator()(std::uint64_t* words) const;
    };

    /// The words of the first 64 pixels of every line, then of the next 64..., two for each line: those of its upright
    /// runs, then of its inverted ones. So a run across the lines marks words that lie together. They are mapped from
    /// the system, not taken from the heap: once the heap has freed a block that it mapped itself, it keeps blocks of
    /// up to 32 MiB resident, so that the reads after one that made a grid would peak higher.
    std::unique_ptr<std::uint64_t[], Release> m_words;
};

/// Appends the runs of a line. Noise inside a stretch is stepped over, and each edge is expected where the ones before
/// it suggest, so that a run may drift with perspective.
void FindRuns(const ScanLine& transitions, int line, std::vector<FinderRun>& runs);

/// The same, of the runs that start where a grid of the line's direction allows. The candidates are working memory,
/// kept from one line to the next.
void FindRuns(const ScanLine& transitions, int line, const RunStartGrid& starts, std::vector<int>& candidates,
              std::vector<FinderRun>& runs);

} // namespace Veltrane::Ambrix::ZarnQRCode
