#include "calibration/internal/GridWalk.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"

#include <Wm5Delaunay2.h>

#include <algorithm>
#include <optional>

namespace Veltrane::Ambrix
{
namespace
{

/// The directions are the indices of a landmark's links: right, down, left, up. They turn with the grid.
constexpr int kNumDirections = 4;

/// The step by which the walk first came to a landmark.
struct Arrival
{
    int landmark = 0;
    int direction = 0;
    EPoint step; ///< On the sensor.
    size_t nextNeighbour = 0;
};

/// None for a step along a diagonal.
std::optional<int> ClassifyFirstStep(const EPoint& step)
{
    if (std::abs(step.Y) < std::abs(step.X))
        return step.X > 0 ? 0 : 2;
    if (std::abs(step.X) < std::abs(step.Y))
        return step.Y > 0 ? 1 : 3;
    return std::nullopt;
}

/// The direction of a step that is about as long as the last, and goes straight on or turns by a right angle.
std::optional<int> ClassifyNextStep(const Arrival& last, const EPoint& step)
{
    const int along = FloorToInt(0.5 + last.step.Dot(step) / last.step.SquaredNorm());
    const int across = FloorToInt(0.5 + last.step.Cross(step) / last.step.SquaredNorm());
    if ((along == 1 && across == 0) || (along == 0 && (across == 1 || across == -1)))
        return (last.direction + across + kNumDirections) % kNumDirections;
    return std::nullopt;
}

} // namespace

NeighbourTable BuildNeighbourTable(std::span<const ELandmark> landmarks)
{
    constexpr float kFlatness = 0.001f;
    constexpr int kCorners = 3;
    Check(landmarks.size() >= kCorners, EError_BadLandmarkLayout);

    std::vector<Wm5::Vector2f> vertices;
    for (const ELandmark& landmark : landmarks)
    {
        Check(std::isfinite(landmark.SensorPoint.SquaredNorm()), EError_BadLandmarkLayout);
        vertices.emplace_back(landmark.SensorPoint.X, landmark.SensorPoint.Y);
    }

    // The corners of a regular grid's cell lie on one circle. Predicates in plain floating point then contradict each
    // other, and the triangulation aborts.
    const Wm5::Delaunay2f triangulation(static_cast<int>(vertices.size()), vertices.data(), kFlatness, false,
                                        Wm5::Query::QT_FILTERED);
    Check(triangulation.GetDimension() == 2, EError_BadLandmarkLayout);

    NeighbourTable table(landmarks.size());
    for (int triangle = 0; triangle < triangulation.GetNumSimplices(); ++triangle)
    {
        int corners[kCorners];
        Check(triangulation.GetIndexSet(triangle, corners), EError_BadLandmarkLayout);
        for (int i = 0; i < kCorners; ++i)
            for (const int other : {(i + 1) % kCorners, (i + 2) % kCorners})
                table[corners[i]].push_back(corners[other]);
    }
    for (std::vector<int>& neighbours : table)
    {
        std::ranges::sort(neighbours);
        neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
    }
    return table;
}

int FindNearestLandmark(std::span<const ELandmark> landmarks, const EPoint& point, int except)
{
    int nearest = ELandmark::kNone;
    float least = 0;
    for (int index = 0; index < std::ssize(landmarks); ++index)
    {
        const float distance = (landmarks[index].SensorPoint - point).SquaredNorm();
        if (index != except && (nearest == ELandmark::kNone || distance < least))
        {
            nearest = index;
            least = distance;
        }
    }
    return nearest;
}

int WalkGrid(std::span<ELandmark> landmarks, const NeighbourTable& neighbours, int start, const EPoint& origin,
             const EPoint& pitch)
{
    for (ELandmark& landmark : landmarks)
        landmark = {landmark.SensorPoint, landmark.SensorPoint, false};

    // The start counts as known only once the walk has come back to it, and then leads on to its other neighbours.
    landmarks[start].WorldPoint = origin;

    const EPoint worldSteps[kNumDirections] = {{pitch.X, 0}, {0, pitch.Y}, {-pitch.X, 0}, {0, -pitch.Y}};
    const auto sensorStep = [&](int from, int to) { return landmarks[to].SensorPoint - landmarks[from].SensorPoint; };
    std::vector<Arrival> path;
    int numReached = 0;
    const auto follow = [&](int from, int to, std::optional<int> direction) {
        if (!direction)
            return;
        landmarks[from].Neighbours[*direction] = to;
        if (landmarks[to].IsWorldPointKnown)
            return;
        landmarks[to].WorldPoint = landmarks[from].WorldPoint + worldSteps[*direction];
        landmarks[to].IsWorldPointKnown = true;
        ++numReached;
        path.push_back({to, *direction, sensorStep(from, to)});
    };

    const int first = FindNearestLandmark(landmarks, landmarks[start].SensorPoint, start);
    follow(start, first, ClassifyFirstStep(sensorStep(start, first)));
    while (!path.empty())
    {
        Arrival& last = path.back();
        if (last.nextNeighbour == neighbours[last.landmark].size())
        {
            path.pop_back();
            continue;
        }
        const int next = neighbours[last.landmark][last.nextNeighbour++];
        follow(last.landmark, next, ClassifyNextStep(last, sensorStep(last.landmark, next)));
    }
    return numReached;
}

} // namespace Veltrane::Ambrix
