#include "finding/internal/regions/Chains.h"

#include "core/Rounding.h"
#include "core/drawing/DeviceGeometry.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// Moves to a neighbour that is set, if there is one.
bool StepAlongChain(const PixelView& edges, DevicePoint& pixel)
{
    for (const DevicePoint step : {DevicePoint{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    {
        const int x = pixel.x + step.x, y = pixel.y + step.y;
        if (x >= 0 && y >= 0 && x < edges.width && y < edges.height && edges.At(x, y) != 0)
        {
            pixel = {x, y};
            return true;
        }
    }
    return false;
}

/// Clears pixels until none is next to the last, and lists them.
std::vector<DevicePoint> Walk(const PixelView& edges, DevicePoint pixel)
{
    std::vector<DevicePoint> path;
    do
    {
        edges.At(pixel.x, pixel.y) = 0;
        path.push_back(pixel);
    } while (StepAlongChain(edges, pixel));
    return path;
}

/// Sets the pixels again that it passed.
DevicePoint FindChainEnd(const PixelView& edges, DevicePoint start)
{
    const std::vector<DevicePoint> path = Walk(edges, start);
    for (const DevicePoint pixel : path)
        edges.At(pixel.x, pixel.y) = UINT8_MAX;
    return path.back();
}

/// The points to either side of one that a window has room for.
int ReachAt(const Chain& chain, int index, int window)
{
    return std::min({index, static_cast<int>(chain.size()) - 1 - index, window / 2});
}

/// At right angles to a chord, with a larger component of 1.
EPoint BisectorDirection(const EPoint& chord)
{
    const float larger = std::max(std::abs(chord.X), std::abs(chord.Y));
    return larger > 0 ? EPoint(-chord.Y, chord.X) / larger : EPoint();
}

/// Three points on a line get a centre that is far, but finite.
EPoint CenterThrough(const EPoint& before, const EPoint& point, const EPoint& after)
{
    constexpr float kSmallestDeterminant = 0.001f;
    const EPoint first = BisectorDirection(before - point), second = BisectorDirection(after - point);
    const float cross = first.Cross(second);
    const float determinant = std::copysign(std::max(std::abs(cross), kSmallestDeterminant), cross);
    return point.Middle(before) + first * ((after - before).Cross(second) / 2 / determinant);
}

struct CircleFit
{
    EPoint projection;
    float minDistance = FLT_MAX;
    float maxDistance = 0;
};

CircleFit FitCircle(const Chain& chain, int index, int reach)
{
    const EPoint& point = chain[index];
    const EPoint center = CenterThrough(chain[index - reach], point, chain[index + reach]);

    CircleFit fit;
    double squares = 0;
    for (int k = index - reach; k <= index + reach; ++k)
    {
        const float distance = chain[k].Distance(center);
        squares += double{distance} * distance;
        fit.minDistance = std::min(fit.minDistance, distance);
        fit.maxDistance = std::max(fit.maxDistance, distance);
    }
    const auto radius = static_cast<float>(std::sqrt(squares / (2 * reach + 1)));
    const float distance = point.Distance(center);
    fit.projection = distance > 0 ? point + (point - center) * ((radius - distance) / distance) : point;
    return fit;
}

/// Three eighths of the smallest circle that fits anywhere, as an odd number of points.
int ChooseCircleWindow(const Chain& chain, int windowCap)
{
    constexpr int kSmallestWindow = 3;
    const int count = static_cast<int>(chain.size()), largest = std::max(kSmallestWindow, (count - 2) | 1);
    const int reach = std::min(windowCap, largest) / 2;

    float smallestRadius = FLT_MAX;
    for (int index = reach; index < count - reach; ++index)
        smallestRadius = std::min(smallestRadius, FitCircle(chain, index, reach).minDistance);
    return std::clamp(RoundToNearest(double{smallestRadius} * kHalfTurn * 0.75) | 1, kSmallestWindow, largest);
}

} // namespace

std::vector<Chain> TraceChains(const PixelView& edges)
{
    std::vector<Chain> chains;
    for (int x = 0; x < edges.width; ++x)
    {
        for (int y = 0; y < edges.height; ++y)
        {
            if (edges.At(x, y) == 0)
                continue;
            Chain& chain = chains.emplace_back();
            for (const DevicePoint pixel : Walk(edges, FindChainEnd(edges, {x, y})))
                chain.emplace_back(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
        }
    }
    return chains;
}

void SmoothChain(Chain& chain, int window)
{
    const Chain rough = chain;
    for (int index = 0; index < std::ssize(rough); ++index)
    {
        const int reach = ReachAt(rough, index, window);
        EPoint sum;
        for (int k = index - reach; k <= index + reach; ++k)
            sum = sum + rough[k];
        chain[index] = sum / static_cast<float>(2 * reach + 1);
    }
}

int CircleSmoothChain(int windowCap, Chain& chain)
{
    const Chain rough = chain;
    const int window = ChooseCircleWindow(rough, windowCap);
    float spread = 0;
    for (int index = 1; index < std::ssize(rough) - 1; ++index)
    {
        const int reach = ReachAt(rough, index, window);
        const CircleFit fit = FitCircle(rough, index, reach);
        chain[index] = fit.projection;
        if (reach == window / 2)
            spread = std::max(spread, fit.maxDistance - fit.minDistance);
    }
    return RoundToNearest(spread);
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals
