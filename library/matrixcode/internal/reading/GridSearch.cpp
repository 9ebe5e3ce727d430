#include "matrixcode/internal/reading/GridSearch.h"

#include <bit>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kMismatchesPerSide = 1;

/// The places of a corner: each of its steps in one direction with each in the other.
struct CornerShifts
{
    Point corner;
    Point stepA, stepB;
    int lastA, lastB;

    /// Returns the first attempt that succeeds.
    template <class Try>
    Attempt Search(Try tryAt) const
    {
        for (int64_t a = 0; a <= lastA; ++a)
            for (int64_t b = 0; b <= lastB; ++b)
                if (Attempt symbol = tryAt(Place(a, b)))
                    return symbol;
        return std::nullopt;
    }

    /// In the order of Search.
    std::vector<Point> Places() const
    {
        std::vector<Point> places;
        for (int64_t a = 0; a <= lastA; ++a)
            for (int64_t b = 0; b <= lastB; ++b)
                places.push_back(Place(a, b));
        return places;
    }

private:
    Point Place(int64_t a, int64_t b) const
    {
        return corner + stepA * static_cast<float>(a) + stepB * static_cast<float>(b);
    }
};

/// For M, T and F.
std::array<CornerShifts, 3> ShiftsOf(const Quad& outline, const SymbolSize& size, const MatrixCodeSettings& settings)
{
    const Point t = outline[kCornerT], m = outline[kCornerM], f = outline[kCornerF], l = outline[kCornerL];
    const bool columnsRunToT = Distance(t, m) > Distance(m, f);
    const float columnPitch = Distance(columnsRunToT ? f : t, l) / static_cast<float>(size.columns);
    const float rowPitch = Distance(columnsRunToT ? t : f, l) / static_cast<float>(size.rows);

    const auto shifts = [&](Point corner, Point moduleA, Point moduleB) {
        const int lastA = settings.cornerShiftStepWidth_, lastB = settings.cornerShiftStepHeight_;
        return CornerShifts{corner, moduleA / float(std::max(lastA, 1)), moduleB / float(std::max(lastB, 1)), lastA,
                            lastB};
    };
    const Point fromT = (l - t).Unit(), fromF = (l - f).Unit();
    return {shifts(m, fromT * columnPitch, fromF * rowPitch), shifts(t, fromT * columnPitch, fromF * -rowPitch),
            shifts(f, fromT * -rowPitch, fromF * columnPitch)};
}

/// The modules of a symbol as a parallelogram: axis 0 runs from M towards T, and axis 1 towards F.
class Lattice
{
public:
    Lattice(const PixelView& image, int threshold, std::optional<EMatrixCodeContrastMode> contrast, SideCounts counts,
            const ModulePositions* positions)
        : m_image(image), m_threshold(threshold), m_contrast(contrast), m_isMeasured(positions)
    {
        for (const int axis : {0, 1})
            for (int module = 0; module < counts[axis]; ++module)
                m_axes[axis].distances.push_back(positions ? Distance((*positions)[axis][0], (*positions)[axis][module])
                                                           : static_cast<float>(module));
    }

    void SetOrigin(Point origin) { m_origin = origin; }

    /// Aims an axis at the centre of its last module and looks for a clock track along it.
    bool ShowsClockTrack(int axis, Point end)
    {
        Aim(axis, end);
        return Shows(m_origin, m_axes[axis], IsDark(m_origin), true);
    }

    /// Aims axis 1, which shows its clock track that way, and looks for the solid bars of the complete lattice.
    bool ShowsSolidBars(Point endOfAxis1)
    {
        Aim(1, endOfAxis1);
        return IsSolid(0) && IsSolid(1);
    }

    ModuleLevels Sample(EFlipping flipping, const SymbolSize& size) const
    {
        const int columnAxis = flipping == EFlipping_Yes ? 1 : 0;
        if (m_axes[columnAxis].Count() != size.columns)
            return {};
        return SampleGridOnLattice(m_image, m_origin, m_axes[columnAxis], m_axes[1 - columnAxis]);
    }

private:
    void Aim(int axis, Point end)
    {
        const Point span = end - m_origin;
        m_axes[axis].step = m_isMeasured ? span.Unit() : span / static_cast<float>(m_axes[axis].Count() - 1);
    }

    bool IsDark(Point point) const { return GreyNear(m_image, point) < m_threshold; }

    /// Whether the modules after the first are as that should be, or alternate from it.
    bool Shows(Point start, const TimingAxis& axis, bool startsDark, bool alternates) const
    {
        bool expectsDark = startsDark;
        int mismatches = 0;
        for (int module = 1; module < axis.Count() && mismatches <= kMismatchesPerSide; ++module)
        {
            expectsDark ^= alternates;
            mismatches += IsDark(start + axis.Offset(module)) != expectsDark;
        }
        return mismatches <= kMismatchesPerSide;
    }

    /// The bar that is parallel to an axis.
    bool IsSolid(int axis) const
    {
        const TimingAxis& across = m_axes[1 - axis];
        const Point start = m_origin + across.Offset(across.Count() - 1);
        const bool isDark = m_contrast ? *m_contrast == EMatrixCodeContrastMode_BlackOnWhite : IsDark(start);
        return Shows(start, m_axes[axis], isDark, false);
    }

    PixelView m_image;
    int m_threshold;
    std::optional<EMatrixCodeContrastMode> m_contrast;
    bool m_isMeasured;
    Point m_origin;
    std::array<TimingAxis, 2> m_axes;
};

/// Along T-M and M-F of an outline in symbol order.
SideCounts AxisCounts(const Quad& outline, const SymbolSize& size)
{
    return outline.SideLength(0) > outline.SideLength(1) ? SideCounts{size.columns, size.rows}
                                                         : SideCounts{size.rows, size.columns};
}

} // namespace

GridSearch::GridSearch(const PixelView& image, const Quad& outline, const SideFit& fit, GridDecoder& decoder,
                       GridSearchMemory memory, const ReadContext& context)
    : m_image(image), m_outline(outline.StartingAt(fit.FirstTimingSide())),
      m_timingSidesMeet(fit.IsTimingSide(fit.FirstTimingSide() + 1)), m_decoder(decoder), m_memory(memory),
      m_context(context)
{
}

Attempt GridSearch::SearchRegular(const SizeHypothesis& hypothesis) const
{
    return TemplateImpls(hypothesis, hypothesis.size, nullptr);
}

Attempt GridSearch::SearchNeighbouringSizes(const SizeHypothesis& hypothesis) const
{
    const SymbolSize size = SizeOf(hypothesis.size);
    if (hypothesis.size == ELogicalSize_Unknown || size.columns != size.rows)
        return SearchRegular(hypothesis);

    for (const ELogicalSize neighbour : NeighbouringSizes(size.rows))
        if (Attempt symbol = TemplateImpls(hypothesis, neighbour, nullptr))
            return symbol;
    return std::nullopt;
}

Attempt GridSearch::SearchMeasured(const SizeHypothesis& hypothesis, const ModulePositions& positions) const
{
    const SideCounts counts = AxisCounts(m_outline, SizeOf(hypothesis.size));
    if (std::ssize(positions[0]) != counts[0] || std::ssize(positions[1]) != counts[1])
        return std::nullopt;
    return TemplateImpls(hypothesis, hypothesis.size, &positions);
}

Attempt GridSearch::TemplateImpls(SizeHypothesis hypothesis, ELogicalSize size, const ModulePositions* positions) const
{
    if (size == ELogicalSize_Unknown || !m_timingSidesMeet)
        return std::nullopt;

    FailedGridSearches::Key key = KeyOf(hypothesis, size, positions);
    if (m_memory.failures.Contains(key))
        return std::nullopt;
    Attempt symbol = SearchShifts(hypothesis, size, positions);
    if (!symbol)
        m_memory.failures.Add(key);
    return symbol;
}

void FailedGridSearches::Add(const Key& key)
{
    // With the vector and the links of its node in the set.
    const std::size_t bytes = key.size() * sizeof(std::uint32_t) + sizeof(*m_keys.begin()) + 4 * sizeof(void*);
    if (m_bytes + bytes > m_mostBytes)
        return;
    m_bytes += bytes;
    m_keys.emplace(key.begin(), key.end());
}

FailedGridSearches::Key GridSearch::KeyOf(const SizeHypothesis& hypothesis, ELogicalSize size,
                                          const ModulePositions* positions) const
{
    FailedGridSearches::Key key{static_cast<std::uint32_t>(m_memory.imageNumber),
                                static_cast<std::uint32_t>(hypothesis.size),
                                static_cast<std::uint32_t>(size),
                                static_cast<std::uint32_t>(hypothesis.readingThreshold),
                                static_cast<std::uint32_t>(hypothesis.contrast),
                                positions != nullptr};
    const auto add = [&](Point point) {
        key.push_back(std::bit_cast<std::uint32_t>(point.x));
        key.push_back(std::bit_cast<std::uint32_t>(point.y));
    };
    for (const Point& corner : m_outline.corners)
        add(corner);
    if (positions)
        for (const std::vector<Point>& axis : *positions)
        {
            key.push_back(static_cast<std::uint32_t>(axis.size()));
            std::for_each(axis.begin(), axis.end(), add);
        }
    return key;
}

Attempt GridSearch::SearchShifts(SizeHypothesis hypothesis, ELogicalSize size, const ModulePositions* positions) const
{
    const std::array shifts = ShiftsOf(m_outline, SizeOf(hypothesis.size), m_context.settings);
    const CornerShifts &shiftsOfM = shifts[0], &shiftsOfT = shifts[1], &shiftsOfF = shifts[2];
    const SymbolSize symbolSize = SizeOf(size);
    const SideCounts counts = AxisCounts(m_outline, symbolSize);
    const Quad centres = InsetByHalfModule(m_outline, counts);

    hypothesis.size = size;
    StableDecoder decoder(m_decoder, hypothesis, m_memory.triedGrids, m_context);
    Lattice lattice(m_image, hypothesis.readingThreshold, m_context.WorkingContrast(), counts, positions);

    // The clock track along axis 1 runs from M to F whatever T is: an M for which no F shows it needs no T.
    const std::vector<Point> placesOfF = shiftsOfF.Places();
    std::vector<Point> clockedF;
    const auto tryT = [&](Point t) -> Attempt {
        m_context.CheckTimeOut();
        if (!lattice.ShowsClockTrack(0, t))
            return std::nullopt;
        for (const Point f : clockedF)
        {
            m_context.CheckTimeOut();
            if (!lattice.ShowsSolidBars(f))
                continue;
            if (Attempt symbol =
                    decoder.Decode(centres, [&](EFlipping flipping) { return lattice.Sample(flipping, symbolSize); }))
                return symbol;
        }
        return std::nullopt;
    };
    return shiftsOfM.Search([&](Point m) -> Attempt {
        m_context.CheckTimeOut();
        lattice.SetOrigin(m);
        clockedF.clear();
        for (const Point f : placesOfF)
            if (lattice.ShowsClockTrack(1, f))
                clockedF.push_back(f);
        return clockedF.empty() ? std::nullopt : shiftsOfT.Search(tryT);
    });
}

std::vector<ELogicalSize> NeighbouringSizes(int moduleCount)
{
    // Beyond 52 modules the sizes are too far apart for a miscount.
    constexpr int kLargestWithNeighbours = 52;
    constexpr int kCountsWithOneAbove[] = {27, 29, 33, 37, 41, 45, 49};
    if (moduleCount > kLargestWithNeighbours)
        return {};

    std::vector<ELogicalSize> sizes;
    const auto collect = [&](int direction, int wanted) {
        for (int count = moduleCount + direction; wanted > 0 && count > 0 && count <= kLargestWithNeighbours;
             count += direction)
            if (const ELogicalSize size = FindLogicalSize(count, count, false); size != ELogicalSize_Unknown)
            {
                sizes.push_back(size);
                --wanted;
            }
    };
    collect(-1, 1);
    collect(1, std::count(std::begin(kCountsWithOneAbove), std::end(kCountsWithOneAbove), moduleCount) > 0 ? 1 : 2);
    return sizes;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
