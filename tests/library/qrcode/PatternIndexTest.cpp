#include "qrcode/internal/locator/PatternIndex.h"
#include "qrcode/internal/locator/SymbolLocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnQRCode;

namespace
{

/// Whether a point lies in a convex region whose corners go round in either sense, its border included.
bool IsInside(const Corners& region, const EPoint& point)
{
    int positive = 0, negative = 0;
    for (int side = 0; side < 4; ++side)
    {
        const float turn = (region[(side + 1) % 4] - region[side]).Cross(point - region[side]);
        positive += turn > 0;
        negative += turn < 0;
    }
    return positive == 0 || negative == 0;
}

std::set<int> Visited(const PatternIndex& index, const Corners& region)
{
    std::set<int> visited;
    index.Any(region, [&](int i) {
        EXPECT_TRUE(visited.insert(i).second) << "visited twice: " << i;
        return false;
    });
    return visited;
}

} // namespace

TEST(PatternIndex, VisitsEveryCentreInsideABandOrABoxOnce)
{
    // Centres at random, some of them on cell borders and some shared, against bands and boxes of every size and
    // direction, the thinnest of them narrower than a cell.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> coordinate(0, 900), size(0.5f, 400), angle(0, 6.2831853f);
    std::vector<EPoint> centres;
    for (int i = 0; i < 600; ++i)
        centres.emplace_back(coordinate(generator), coordinate(generator));
    for (int i = 0; i < 40; ++i)
        centres.push_back(i % 2 ? centres[i] : EPoint(std::round(centres[i].X / 30) * 30, 300));

    const PatternIndex index(centres, 30);
    for (int trial = 0; trial < 400; ++trial)
    {
        const EPoint start(coordinate(generator), coordinate(generator));
        const float turn = angle(generator), length = size(generator), width = size(generator) / 8;
        const EPoint end = start + EPoint(std::cos(turn), std::sin(turn)) * length;
        for (const Corners& region : {BandBetween(start, end, length / 5, width), BoxAround(start, {width, length})})
        {
            const std::set<int> visited = Visited(index, region);
            for (int i = 0; i < std::ssize(centres); ++i)
                if (IsInside(region, centres[i]))
                {
                    EXPECT_TRUE(visited.contains(i)) << "missed " << i << " in trial " << trial;
                }
        }
    }
}

TEST(PatternIndex, StopsAtTheFirstAcceptedAndGoesThroughAllForARegionNotFinite)
{
    const std::vector<EPoint> centres{{10, 10}, {500, 10}, {10, 500}, {500, 500}};
    const PatternIndex index(centres, 20);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Visited(index, BoxAround({nan, 10}, {5, 5})).size(), 4u);

    int calls = 0;
    EXPECT_TRUE(index.Any(BoxAround({250, 250}, {400, 400}), [&](int) { return ++calls == 2; }));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(PatternIndex().Any(BoxAround({0, 0}, {1e6f, 1e6f}), [](int) { return true; }));
}

namespace
{

/// Enough of a finder pattern for the merge: the same as another within three modules, by centre and side.
struct Mark
{
    EPoint centre;
    float side = 21;
    float score = 0;

    EPoint Centre() const { return centre; }
    float Side() const { return side; }
    bool IsSameAs(const Mark& other) const
    {
        const float reach = std::min(side, other.side) * 3 / 7;
        return std::abs(centre.X - other.centre.X) <= reach && std::abs(centre.Y - other.centre.Y) <= reach;
    }
    bool operator==(const Mark& other) const
    {
        return centre.X == other.centre.X && centre.Y == other.centre.Y && side == other.side && score == other.score;
    }
};

/// The merge as a plain look through the whole list.
std::vector<Mark> MergedByListing(const std::vector<Mark>& marks)
{
    std::vector<Mark> unique;
    for (const Mark& mark : marks)
    {
        const auto twin = std::ranges::find_if(unique, [&](const Mark& listed) { return mark.IsSameAs(listed); });
        if (twin == unique.end())
            unique.push_back(mark);
        else if (twin->score < mark.score)
            *twin = mark;
    }
    return unique;
}

} // namespace

TEST(PatternIndex, MergesAsALookThroughTheWholeListDoes)
{
    // Clusters of marks of two sizes, each found a few times a few pixels apart, so that a better mark moves a listed
    // one towards or away from the next, and some of them far off or not finite.
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> place(0, 600), jitter(-12, 12), score(0, 1);
    for (int trial = 0; trial < 50; ++trial)
    {
        std::vector<Mark> marks;
        for (int cluster = 0; cluster < 40; ++cluster)
        {
            const EPoint centre(place(generator), place(generator));
            const float side = cluster % 3 ? 21 : 42;
            for (int copy = 0; copy < 4; ++copy)
                marks.push_back({centre + EPoint(jitter(generator), jitter(generator)), side, score(generator)});
        }
        marks.push_back({{5000, -3000}, 21, 0.5f});
        marks.push_back({{std::numeric_limits<float>::quiet_NaN(), 10}, 21, 0.9f});
        std::shuffle(marks.begin(), marks.end(), generator);
        const std::vector<Mark> merged = WithoutDuplicates(marks), expected = MergedByListing(marks);
        ASSERT_EQ(merged.size(), expected.size()) << "trial " << trial;
        for (std::size_t i = 0; i < merged.size(); ++i)
            if (!std::isnan(expected[i].centre.X))
            {
                EXPECT_EQ(merged[i], expected[i]) << "trial " << trial << ", mark " << i;
            }
    }
}

namespace
{

/// The look for pairs of a locator, open to the test.
class PairLook : public SymbolLocator
{
public:
    using SymbolLocator::SymbolLocator;

    template <class IsPair, class Alike>
    std::vector<std::pair<int, int>> Pairs(const std::vector<Mark>& marks, IsPair isPair, Alike alike)
    {
        return FindPairsBetweenDetected(marks, isPair, alike);
    }

    static bool LiesBetween(const Mark& one, const Mark& other, const Mark& third)
    {
        const BetweenBand band({one.centre, one.side}, {other.centre, other.side});
        return band.IsWide() && band.Holds(third.centre);
    }

    void Locate(const SymbolReader&) override {}

private:
    FinderShape ShapeOf(int) const override { return {}; }
    bool HasPatternBetween(int, int) const override { return false; }
    EPoint EstimateFourthCorner(const SymbolFrame&) const override { return {}; }
    EdgeMeasurement GetEdgeMeasurement() const override { return {}; }
};

} // namespace

TEST(PatternIndex, PairsKeepNothingBetweenThemAsALookThroughTheWholeListDoes)
{
    // A texture of patterns of two sizes on a jittered grid, in about the order of their rows: most aligned pairs have
    // a pattern between them, and many patterns lie in nearly the same direction as a pair without lying between.
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> jitter(-4, 4);
    std::vector<Mark> marks;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 24; ++column)
            if (generator() % 5 != 0)
                marks.push_back({{column * 30 + jitter(generator), row * 30 + jitter(generator)},
                                 generator() % 4 == 0 ? 42.0f : 21.0f});
    const auto alike = [&](int one, int other) { return marks[one].side == marks[other].side; };
    // Pairs along a side or a diagonal of an upright pattern, within 7 degrees.
    std::set<std::pair<int, int>> asked;
    const auto isPair = [&](int first, int second, const auto&) -> std::optional<std::pair<int, int>> {
        asked.insert({first, second});
        const EPoint way = marks[second].centre - marks[first].centre;
        const float turn = std::fmod(std::atan2(std::abs(way.Y), std::abs(way.X)) * 180 / 3.14159265f, 45.0f);
        return std::min(turn, 45 - turn) < 7 ? std::optional(std::pair(first, second)) : std::nullopt;
    };

    EImageBW8 image(16, 16);
    const FinderPatternDetector detector(image, 1, 0.5f);
    PairLook look(detector, {.minPatternScore = 0.5f, .minVersion = 1, .maxVersion = 3});
    const std::vector<std::pair<int, int>> pairs = look.Pairs(marks, isPair, alike);

    std::vector<std::pair<int, int>> expected;
    for (const auto& [first, second] : asked)
    {
        bool between = false;
        for (int i = 0; i < std::ssize(marks); ++i)
            between = between || (i != first && i != second && alike(first, i) &&
                                  PairLook::LiesBetween(marks[first], marks[second], marks[i]));
        if (isPair(first, second, 0) && !between)
            expected.push_back({first, second});
    }
    EXPECT_GT(asked.size(), 4 * expected.size());
    EXPECT_GT(expected.size(), marks.size());
    EXPECT_EQ(std::set(pairs.begin(), pairs.end()), std::set(expected.begin(), expected.end()));
    EXPECT_EQ(pairs.size(), expected.size());
}
