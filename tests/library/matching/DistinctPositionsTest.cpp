#include "matching/internal/DistinctPositions.h"
#include "matching/internal/EMatcherPattern.h"
#include "matching/internal/PoseAxes.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnMatch;

namespace
{

using Positions = std::vector<EMatchPosition>;

const EMatcher::PatternSteps kSteps{.angle = 2.5f, .scaleX = 0.05f, .scaleY = 0.05f};

/// The definition, comparing each position with every one kept before it.
Positions KeptByComparingAll(const Positions& positions, const EMatcher::PatternSteps& steps)
{
    const auto isNear = [](float difference, float step) { return std::abs(difference) <= kSameWithinSteps * step; };
    Positions kept;
    for (const EMatchPosition& position : positions)
    {
        bool same = position.Score == kNoScore;
        for (const EMatchPosition& other : kept)
            same = same || (other.CenterX >= position.CenterX - kSameWithinSteps &&
                            other.CenterX <= position.CenterX + kSameWithinSteps &&
                            isNear(position.CenterY - other.CenterY, 1) &&
                            isNear(std::remainder(position.Angle - other.Angle, FullTurn()), steps.angle) &&
                            isNear(position.ScaleX - other.ScaleX, steps.scaleX) &&
                            isNear(position.ScaleY - other.ScaleY, steps.scaleY));
        if (!same)
            kept.push_back(position);
    }
    return kept;
}

EMatchPosition Pose(float x, float y, float angle = 0, float scaleX = 1, float scaleY = 1)
{
    return {.CenterX = x, .CenterY = y, .Angle = angle, .ScaleX = scaleX, .ScaleY = scaleY, .Score = 0.9f};
}

TEST(DistinctPositions, KeepsThoseFartherThanOneAndAHalfStepsOnSomeAxis)
{
    struct Case
    {
        const char* what;
        EMatchPosition second;
        size_t kept;
    };
    const EMatchPosition first = Pose(10, 10, 179, 1, 1);
    const Case cases[] = {
        {"the same pose", first, 1},
        {"one and a half pixels across", Pose(11.5f, 8.5f, 179), 1},
        {"a little more across", Pose(11.51f, 10, 179), 2},
        {"a little more down", Pose(10, 11.51f, 179), 2},
        {"the same angle a turn on", Pose(10, 10, 179 + 360), 1},
        {"three steps of angle away, across the half turn", Pose(10, 10, -173.5f), 2},
        {"one step of angle away, across the half turn", Pose(10, 10, -178.5f), 1},
        {"two steps of scale away in x", Pose(10, 10, 179, 1.1f, 1), 2},
        {"one step of scale away in y", Pose(10, 10, 179, 1, 1.05f), 1},
        {"without a score", {.CenterX = 90, .Score = kNoScore}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistinctPositions({first, c.second}, kSteps).size(), c.kept) << c.what;
}

/// Positions in clusters, spaced by a step or by the reach to within a rounding, over and around the turn.
Positions Clusters(std::mt19937& random, size_t count, float spread)
{
    const float offsets[] = {0, 1, -1, 1.5f, -1.5f, 1.5f + 1e-5f, 1.5f - 1e-5f, 2, 3};
    const float angles[] = {-180, 180, 0, 359.9f, -0.1f, 540, -1800, 97.5f};
    std::uniform_int_distribution<size_t> offset(0, std::size(offsets) - 1), angle(0, std::size(angles) - 1);
    std::uniform_real_distribution<float> uniform(0, 1);
    Positions positions;
    while (positions.size() < count)
    {
        const EMatchPosition centre = Pose(spread * uniform(random), spread * uniform(random), angles[angle(random)],
                                           0.5f + uniform(random), 0.5f + uniform(random));
        for (int i = 0; i < 40; ++i)
        {
            EMatchPosition position = centre;
            position.CenterX += offsets[offset(random)];
            position.CenterY += offsets[offset(random)];
            position.Angle += offsets[offset(random)] * kSteps.angle;
            position.ScaleX += offsets[offset(random)] * kSteps.scaleX;
            position.ScaleY += offsets[offset(random)] * kSteps.scaleY;
            position.Score = uniform(random) < 0.05f ? kNoScore : uniform(random);
            positions.push_back(position);
        }
    }
    return positions;
}

TEST(DistinctPositions, KeepsWhatComparingWithEveryKeptPositionKeeps)
{
    std::mt19937 random(25);
    const EMatcher::PatternSteps withoutScale{.angle = 1}, withoutAngle{.scaleX = 0.05f, .scaleY = 0.05f};
    for (const EMatcher::PatternSteps& steps : {kSteps, withoutScale, withoutAngle})
        for (const float spread : {4.0f, 60.0f, 3000.0f})
        {
            const Positions positions = Clusters(random, 2500, spread);
            EXPECT_EQ(DistinctPositions(positions, steps), KeptByComparingAll(positions, steps))
                << "spread " << spread << ", angle step " << steps.angle;
        }

    // Values that no grid can divide keep the comparison with every kept position. A NaN equals nothing, so the
    // positions are told by the bits of x.
    const Positions odd = {Pose(NAN, 1), Pose(2, 1, INFINITY), Pose(3e30f, 1), Pose(3e30f, 1.5f), Pose(2, 1, 1e9f)};
    const auto xBits = [](const Positions& positions) {
        std::vector<uint32_t> bits;
        for (const EMatchPosition& position : positions)
            bits.push_back(std::bit_cast<uint32_t>(position.CenterX));
        return bits;
    };
    EXPECT_EQ(xBits(DistinctPositions(odd, kSteps)), xBits(KeptByComparingAll(odd, kSteps)));
}

} // namespace
