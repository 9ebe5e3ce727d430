#include "qrcode/internal/detector/FinderRun.h"

#include "core/engine/Sanitizers.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr int kRunEdges = 6;

/// An edge may be off by this share of the stretch that it closes.
constexpr float kRunTolerance = 0.9f;

/// The purity that the middle stretch must exceed.
constexpr float kMinRunScore = 0.7f;

/// The share of the stretch between two transitions that the opposite colour does not interrupt.
float CentreRunPurity(const ScanLine& transitions, int first, int last)
{
    float gaps = 0, gapStart = 0;
    bool inGap = false;
    for (int i = first + 1; i < last; ++i)
    {
        const bool opensGap = transitions[i].rising != transitions[first].rising;
        if (opensGap && !inGap)
            gapStart = transitions[i].position;
        else if (!opensGap && inGap)
            gaps += transitions[i].position - gapStart;
        inGap = opensGap;
    }
    if (inGap)
        gaps += transitions[last].position - gapStart;

    const float total = transitions[last].position - transitions[first].position;
    return (total - gaps) / total;
}

/// The index of the last edge of the run that starts at a transition, if one does. Inlined in both searches of a line,
/// as a call at each start costs more than it saves.
[[gnu::always_inline]] inline std::optional<int> TestRun(const ScanLine& transitions, int start)
{
    if (transitions[start + 1].rising == transitions[start].rising)
        return std::nullopt;

    const auto at = [&](int index) { return transitions[index].position; };
    int edge = start + 1;
    const auto advanceTo = [&](float target, float tolerance) {
        const auto next = FindNearestTransition(transitions, edge, target, !transitions[edge].rising, tolerance);
        edge = next.value_or(edge);
        return next.has_value();
    };

    // Each test is made as soon as what it needs is known, the cheap and the selective first: in noise most starts
    // pass the searches and fail on the purity of the middle stretch.
    const float outer = at(edge) - at(start);
    if (!advanceTo(at(edge) + outer, kRunTolerance * outer))
        return std::nullopt;
    const int coreStart = edge;
    const float inner = at(edge) - at(start + 1), module = (outer + inner) / 2;
    const float quietSide = std::min(outer, inner) / 2;
    if (start > 0 && at(start) - at(start - 1) < quietSide)
        return std::nullopt;
    if (!advanceTo(at(edge) + 2 * module + outer, 3 * module * kRunTolerance) ||
        !(CentreRunPurity(transitions, coreStart, edge) > kMinRunScore))
        return std::nullopt;
    if (!advanceTo(at(edge) + inner, kRunTolerance * inner) || !advanceTo(at(edge) + outer, kRunTolerance * outer))
        return std::nullopt;
    if (edge + 2 < std::ssize(transitions) && at(edge + 1) - at(edge) < quietSide)
        return std::nullopt;
    return edge;
}

} // namespace

RunStartGrid::RunStartGrid(int pixels, int extent, int step)
    : m_step(step), m_lines(std::max((extent + step - 1) / step, 0)), m_lastPixel(std::max(pixels - 1, 0)),
      m_words(nullptr, {Bytes(pixels, extent, step)})
{
    // Both come cleared.
    const std::size_t bytes = m_words.get_deleter().bytes;
    void* const words = kAddressSanitizer || bytes == 0
                            ? ::operator new(std::max<std::size_t>(bytes, 1))
                            : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (words == MAP_FAILED)
        throw std::bad_alloc();
    if (kAddressSanitizer || bytes == 0)
        std::fill_n(static_cast<std::uint64_t*>(words), bytes / sizeof(std::uint64_t), 0);
    m_words.reset(static_cast<std::uint64_t*>(words));
}

void RunStartGrid::Release::operator()(std::uint64_t* words) const
{
    if (kAddressSanitizer || bytes == 0)
        ::operator delete(words);
    else
        munmap(words, bytes);
}

std::size_t RunStartGrid::Bytes(int pixels, int extent, int step)
{
    return Words(pixels, extent, step) * sizeof(std::uint64_t);
}

std::size_t RunStartGrid::Words(int pixels, int extent, int step)
{
    const auto lines = static_cast<std::size_t>(std::max((extent + step - 1) / step, 0));
    return 2 * lines * ((static_cast<std::size_t>(std::max(pixels, 1)) + kBitsPerWord - 1) / kBitsPerWord);
}

void RunStartGrid::Mark(int firstLine, int lastLine, double low, double high, bool inverted)
{
    if (!(low <= high) || lastLine < 0)
        return;
    const std::ptrdiff_t firstIndex = LineIndex(std::max(firstLine, 0) + m_step - 1);
    const std::ptrdiff_t lastIndex = std::min(LineIndex(lastLine), m_lines - 1);
    const std::size_t first = Pixel(low, m_lastPixel), last = Pixel(high, m_lastPixel);
    for (std::size_t word = first / kBitsPerWord; word <= last / kBitsPerWord; ++word)
    {
        const std::size_t from = std::max(first, word * kBitsPerWord) % kBitsPerWord;
        const std::size_t to = std::min(last, word * kBitsPerWord + kBitsPerWord - 1) % kBitsPerWord;
        const std::uint64_t bits = (~std::uint64_t{0} << from) & (~std::uint64_t{0} >> (kBitsPerWord - 1 - to));
        std::uint64_t* const words = m_words.get() + 2 * word * m_lines + inverted;
        for (std::ptrdiff_t index = firstIndex; index <= lastIndex; ++index)
            words[2 * index] |= bits;
    }
}

RunStartGrid::Line RunStartGrid::LineAt(int line) const
{
    return {m_words.get() + 2 * LineIndex(line), 2 * static_cast<std::size_t>(m_lines), m_lastPixel};
}

void FindRuns(const ScanLine& transitions, int line, std::vector<FinderRun>& runs)
{
    for (int start = 0; start + kRunEdges <= std::ssize(transitions); ++start)
        if (const std::optional<int> end = TestRun(transitions, start))
            runs.push_back({transitions[start].position, transitions[*end].position, line, transitions[start].rising});
}

void FindRuns(const ScanLine& transitions, int line, const RunStartGrid& starts, std::vector<int>& candidates,
              std::vector<FinderRun>& runs)
{
    // The starts that the grid allows are listed first, without a branch that the noise of the grid would make
    // unforeseeable, and then tested.
    const RunStartGrid::Line lineStarts = starts.LineAt(line);
    const int count = static_cast<int>(std::ssize(transitions)) - kRunEdges + 1;
    candidates.resize(std::max(count, 0));
    int allowed = 0;
    for (int start = 0; start < count; ++start)
    {
        candidates[allowed] = start;
        allowed += lineStarts.MayStartAt(transitions[start].position, transitions[start].rising);
    }
    for (int i = 0; i < allowed; ++i)
    {
        const int start = candidates[i];
        if (const std::optional<int> end = TestRun(transitions, start))
            runs.push_back({transitions[start].position, transitions[*end].position, line, transitions[start].rising});
    }
}

} // namespace Veltrane::Ambrix::ZarnQRCode
