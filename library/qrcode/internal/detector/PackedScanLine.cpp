#include "qrcode/internal/detector/PackedScanLine.h"

#include <algorithm>
#include <limits>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// Two float distances from a target differ when the positions they are measured from differ by more than this share
/// of the distance, which is at most the target's magnitude and the line's added. It leaves a margin of four.
constexpr double kDistinctShare = 0x1p-20;

/// The numbers of transitions about the place where the positions, if they lay evenly, would put a target, among
/// which the lookup searches for it first and then again; in noise, the first holds it nine times in ten.
constexpr std::ptrdiff_t kNearHint = 32;
constexpr std::ptrdiff_t kFarHint = 128;

/// How many of a few positions do not exceed the target: counted, without a branch that the positions decide, in a
/// loop that the compiler turns into vector instructions.
std::ptrdiff_t CountFewNotAbove(const float* positions, std::ptrdiff_t size, float target)
{
    std::ptrdiff_t count = 0;
    for (std::ptrdiff_t i = 0; i < size; ++i)
        count += positions[i] <= target;
    return count;
}

} // namespace

PackedScanLine::PackedScanLine(const ScanLine& transitions) : m_size(static_cast<std::uint32_t>(transitions.size()))
{
    if (transitions.empty())
    {
        m_skipsBelow = std::numeric_limits<float>::infinity();
        return;
    }
    m_positions = std::make_unique_for_overwrite<float[]>(m_size);
    m_rising = std::make_unique_for_overwrite<std::uint64_t[]>((m_size + kBitsPerWord - 1) / kBitsPerWord);
    float leastGap = std::numeric_limits<float>::infinity();
    for (std::size_t first = 0; first < m_size; first += kBitsPerWord)
    {
        std::uint64_t rising = 0; // The word is gathered in a register and stored once.
        for (std::size_t i = first; i < std::min<std::size_t>(first + kBitsPerWord, m_size); ++i)
        {
            m_positions[i] = transitions[i].position;
            rising |= std::uint64_t{transitions[i].rising} << (i - first);
            if (i > 0)
                leastGap = std::min(leastGap, transitions[i].position - transitions[i - 1].position);
        }
        m_rising[first / kBitsPerWord] = rising;
    }
    // A line whose positions do not rise, or rise by too little for every target, is always walked from its start.
    if (leastGap > 0)
        m_skipsBelow = static_cast<float>(double{leastGap} / kDistinctShare -
                                          std::max(std::abs(m_positions[0]), std::abs(m_positions[m_size - 1])));
}

std::optional<float> PackedScanLine::FindNearest(float target, bool rising, float tolerance, float share) const
{
    const std::optional<int> index =
        FindNearestTransition(*this, WalkStart(target, rising, share), target, rising, tolerance);
    return index ? std::optional(m_positions[*index]) : std::nullopt;
}

std::ptrdiff_t PackedScanLine::Hint(float share) const
{
    // Written so that a share that is not a number gives the start.
    const auto hint =
        static_cast<std::ptrdiff_t>((share > 0 ? std::min(share, 1.f) : 0.f) * static_cast<float>(m_size));
    return std::min<std::ptrdiff_t>(hint, m_size - 1);
}

std::ptrdiff_t PackedScanLine::CountNotAbove(float target, std::ptrdiff_t hint) const
{
    const float* const positions = m_positions.get();
    const std::ptrdiff_t size = m_size;
    for (const std::ptrdiff_t reach : {kNearHint, kFarHint})
    {
        const std::ptrdiff_t low = std::max<std::ptrdiff_t>(hint - reach / 2, 0), high = std::min(low + reach, size);
        if ((low == 0 || positions[low - 1] <= target) && (high == size || positions[high] > target))
            return low + CountFewNotAbove(positions + low, high - low, target);
    }
    return std::upper_bound(positions, positions + size, target) - positions;
}

/// From the first transition the walk passes every transition of the sense up to the target, each nearer than the one
/// before, and holds the last of them as it leaves it; so it may as well start there. That holds as long as no two
/// positions are so close that their float distances from the target come out equal, which would stop the walk early.
int PackedScanLine::WalkStart(float target, bool rising, float share) const
{
    if (m_size == 0 || !SkipsTo(target))
        return 0;
    // The positions of a line lie about evenly along it more often than not, so the search looks first among the
    // transitions about where the target would lie if they did.
    const std::ptrdiff_t hint = Hint(share);
    // The senses are read once the position is found; fetched now, they come while the positions are searched.
    __builtin_prefetch(m_rising.get() + hint / kBitsPerWord);
    auto last = CountNotAbove(target, hint) - 1;
    while (last > 0 && (*this)[last].rising != rising)
        --last;
    return static_cast<int>(std::max<std::ptrdiff_t>(last, 0));
}

} // namespace Veltrane::Ambrix::ZarnQRCode
