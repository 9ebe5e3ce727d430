#include "barcode/internal/Bars.h"

#include "blob/classic/ECodedImage.h"
#include "core/Rounding.h"
#include "geometry/Angles.h"

#include <algorithm>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

constexpr float kLengthTolerance = 4;
constexpr float kAngleTolerance = kHalfTurn / 90;
constexpr float kPixelsPerBin = 4;

struct Quantizer
{
    float minimum, maximum;
    int count;

    int Bin(float value) const
    {
        const float position = (value - minimum) * static_cast<float>(count - 1) / (maximum - minimum);
        return std::clamp(FloorToInt(position + 0.5f), 0, count - 1);
    }
};

constexpr Quantizer kAngles{-kHalfTurn / 4, 3 * kHalfTurn / 4, 90};

/// Counts votes over a distance and an angle, and remembers the bars that gave them.
class Accumulator
{
public:
    explicit Accumulator(Quantizer distances) : m_distances(distances), m_counts(distances.count, kAngles.count) {}

    void Vote(float distance, float angle, int firstBar, int secondBar)
    {
        const Ballot& ballot =
            m_ballots.emplace_back(Ballot{m_distances.Bin(distance), kAngles.Bin(angle), firstBar, secondBar});
        uint8_t& count = *m_counts.PixelAt(ballot.x, ballot.y);
        count += count < UINT8_MAX;
    }

    /// For each connected group of cells with enough votes, its bars in ascending order.
    std::vector<std::vector<int>> Peaks() const
    {
        constexpr uint32_t kTooFewVotes = 4;
        ECodedImage peaks;
        peaks.SetThreshold(kTooFewVotes);
        peaks.BuildObjects(&m_counts);

        std::vector<std::vector<int>> groups(peaks.ObjectCount());
        for (const Ballot& ballot : m_ballots)
            if (const ECodedImageObject* peak = peaks.ObjectAtPosition(ballot.x, ballot.y))
                for (const int bar : {ballot.firstBar, ballot.secondBar})
                    groups[peak->ObjectNumber].push_back(bar);
        for (std::vector<int>& group : groups)
        {
            std::ranges::sort(group);
            group.erase(std::unique(group.begin(), group.end()), group.end());
        }
        return groups;
    }

private:
    struct Ballot
    {
        int x, y, firstBar, secondBar;
    };

    Quantizer m_distances;
    EImageBW8 m_counts;
    std::vector<Ballot> m_ballots;
};

bool AreNeighbours(const Bar& a, const Bar& b)
{
    if (std::abs(b.length - a.length) > kLengthTolerance || std::abs(b.angle - a.angle) > kAngleTolerance)
        return false;
    const float across = (b.x - a.x) * std::cos(a.angle) + (b.y - a.y) * std::sin(a.angle);
    return 2 * std::abs(across) <= a.length + b.length - kLengthTolerance;
}

/// Each pair of neighbours votes for the line through its centres.
std::vector<std::vector<int>> FindLines(const std::vector<Bar>& bars, Quantizer offsets)
{
    Accumulator lines(offsets);
    for (int a = 0; a < std::ssize(bars); ++a)
        for (int b = 0; b < a; ++b)
            if (AreNeighbours(bars[a], bars[b]))
            {
                const float normal = FoldAngle(ArcTangent(bars[b].y - bars[a].y, bars[b].x - bars[a].x) + kQuarterTurn);
                lines.Vote(bars[a].x * std::cos(normal) + bars[a].y * std::sin(normal), normal, a, b);
            }
    return lines.Peaks();
}

} // namespace

std::vector<std::vector<Bar>> GroupBars(const std::vector<Bar>& bars, float diagonal)
{
    const int binCount = std::max(FloorToInt(diagonal / kPixelsPerBin), 1);
    std::vector<std::vector<Bar>> groups;
    for (const std::vector<int>& line : FindLines(bars, {-diagonal, diagonal, binCount}))
    {
        Accumulator shapes({1, diagonal, binCount});
        for (const int bar : line)
            shapes.Vote(bars[bar].length, bars[bar].angle, bar, bar);
        for (const std::vector<int>& shape : shapes.Peaks())
            std::ranges::transform(shape, std::back_inserter(groups.emplace_back()),
                                   [&](int bar) { return bars[bar]; });
    }
    return groups;
}

} // namespace Veltrane::Ambrix::BarCodes
