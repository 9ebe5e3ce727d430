#pragma once

#include "finding/EPatternFinder.h"
#include "support/Images.h"
#include "support/MatchScene.h"

namespace Veltrane::Testing
{

/// Lines of 2 pixels: an L and a ring.
inline bool IsOnLines(double u, double v)
{
    return (std::abs(u + 20) < 1 && std::abs(v) < 21) || (std::abs(v - 20) < 1 && std::abs(u) < 21) ||
           std::abs(std::hypot(u - 8, v + 8) - 11) < 1;
}

/// 48 x 48 pixels, from 24 before the pose to 23 after it.
inline bool IsInSquare(double u, double v)
{
    return std::abs(u + 0.5) < 24 && std::abs(v + 0.5) < 24;
}

inline Ambrix::EImageBW8 FigurePattern()
{
    return RenderFigures(64, 64, {{}}, 0);
}

inline Ambrix::EImageBW8 SquarePattern()
{
    return RenderFigures(96, 96, {{48, 48}}, 0, IsInSquare);
}

struct Accuracy
{
    double pixels;
    double minScore;
    double degrees = 0;
    double scale = 0;
};

/// Expects one instance, at the pose.
inline void ExpectFound(Ambrix::EPatternFinder& finder, const Ambrix::EROIBW8& scene, FigurePose pose, Accuracy within)
{
    SCOPED_TRACE(testing::Message() << "at " << pose.x << ", " << pose.y << ", " << pose.degrees << "°, x"
                                    << pose.scaleX);
    const std::vector<Ambrix::EFoundPattern> found = finder.Find(&scene);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].Center.X, pose.x, within.pixels);
    EXPECT_NEAR(found[0].Center.Y, pose.y, within.pixels);
    EXPECT_NEAR(found[0].Angle, pose.degrees, within.degrees);
    EXPECT_NEAR(found[0].Scale, pose.scaleX, within.scale);
    EXPECT_GT(found[0].Score, within.minScore);
    EXPECT_LE(found[0].Score, 1);
}

} // namespace Veltrane::Testing
