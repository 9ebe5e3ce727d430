#include "matrixcode/internal/sides/TimingSides.h"

#include "matrixcode/internal/geometry/Segments.h"
#include "matrixcode/internal/sides/SideGauges.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// A timing side swings by 15 degrees at most.
constexpr float kTangentOfSwing = 0.26794919f;

constexpr float kLeastSquareRatio = 0.7f;
constexpr float kRectangleTolerance = 0.3f;

constexpr int kLeastThickness = 2;
constexpr size_t kLeastEdges = 3;

/// The centres that the two sides must have shown for their numbers to be believed.
constexpr std::array<size_t, 2> kLeastCentres{6, 2};

int EdgeStrength(const PixelView& image, const Segment& line)
{
    // A line whose neighbours all lie in the image is walked along the addresses of its pixels.
    const Pixel from = RoundedUpFromHalf(line.from), to = RoundedUpFromHalf(line.to);
    const PixelBox inner{{1, 1}, {image.width - 1, image.height - 1}};
    int64_t sum = 0, count = 0;
    if (inner.Contains(from) && inner.Contains(to))
    {
        const ptrdiff_t pitch = image.pitch;
        WalkLine(&image.At(from.x, from.y), to - from, ptrdiff_t{1}, pitch, [&](const uint8_t* pixel) {
            ++count;
            sum += std::abs(pixel[1] - pixel[-1]) + std::abs(pixel[pitch] - pixel[-pitch]);
        });
    }
    else
    {
        WalkSegment(line, [&](Pixel pixel) {
            ++count;
            for (const Pixel step : {Pixel{1, 0}, Pixel{0, 1}})
                sum += std::abs(GreyAt(image, pixel + step) - GreyAt(image, pixel - step));
        });
    }
    return static_cast<int>(sum / count);
}

/// Where on the path the line from the pivot is strongest before it leaves the symbol, unless that is at the start.
std::optional<Point> StrongestEnd(const PixelView& image, Point pivot, const std::vector<Pixel>& path)
{
    if (path.empty())
        return std::nullopt;
    const int reference = EdgeStrength(image, {pivot, ToPoint(path[0])});

    size_t best = 0;
    int bestStrength = -1;
    for (size_t index = 1; index < path.size(); ++index)
    {
        const int strength = EdgeStrength(image, {pivot, ToPoint(path[index])});
        if (strength > bestStrength)
            best = index, bestStrength = strength;
        if (strength < reference / 2)
            break;
    }
    return best > 1 ? std::optional(ToPoint(path[best])) : std::nullopt;
}

/// The corners are in symbol order, and the side is 0 or 1.
std::vector<Point> MeasureTimingSide(const EROIBW8& image, const Quad& corners, int side, const SymbolSize& size,
                                     ETransitionType type, const GreySplit& grey)
{
    const float length = corners.SideLength(side), otherLength = corners.SideLength(1 - side);
    const int along = length > otherLength ? size.columns : size.rows;
    const int across = length < otherLength ? size.columns : size.rows;
    const int thickness = std::max(kLeastThickness, RoundToNearest(corners.SideLength(side - 1) / float(2 * across)));

    const Segment inside = corners.Side(side).Moved(corners.InwardNormal(side) * static_cast<float>(thickness - 1));
    const Segment fromM = side == 0 ? inside.Reversed() : inside;
    const auto edgesAlong = [&](const Segment& line) {
        std::vector<Point> edges = FindTransitions(image, line, length, type, thickness, grey);
        if (edges.size() < kLeastEdges)
            edges.clear();
        return edges;
    };
    return ModuleCentresFromEdges(edgesAlong(fromM), edgesAlong(fromM.Reversed()), along);
}

} // namespace

void AlignFreeCorners(const PixelView& image, Quad& corners, const SideFit& fit)
{
    const Quad before = corners.StartingAt(fit.FirstTimingSide());
    const PixelBox inner{{1, 1}, {image.width - 1, image.height - 1}};
    for (const int side : {0, 1})
    {
        const auto reach = static_cast<float>(RoundToNearest(before.SideLength(side) * kTangentOfSwing));
        const Segment outward{before[kCornerM], before[kCornerM] - before.InwardNormal(side) * reach};
        if (const auto end =
                StrongestEnd(image, before[side == 0 ? kCornerT : kCornerF], RasterizeSegment(outward, inner)))
            corners[fit.FirstTimingSide() + kCornerM] = *end;
    }
}

TimingMeasurement MeasureTimingSides(const EROIBW8& image, const MatrixCodeCandidate& candidate, const SideFit& fit,
                                     ELogicalSize size, EMatrixCodeContrastMode contrast)
{
    TimingMeasurement measurement{.positions = {}, .size = size};
    if (size == ELogicalSize_Unknown)
        return measurement;

    const Quad corners = candidate.corners.StartingAt(fit.FirstTimingSide());
    ModulePositions& positions = measurement.positions;
    for (const int side : {0, 1})
        positions[side] = MeasureTimingSide(image, corners, side, SizeOf(size), EdgeIntoInk(contrast), candidate.grey);
    if (positions[0].size() < kLeastCentres[0] || positions[1].size() < kLeastCentres[1])
        return measurement;

    // The module at M has no ink, and so no edge of its own.
    for (std::vector<Point>& centres : positions)
        centres.insert(centres.begin(), centres[0] * 2 - centres[1]);

    const ELogicalSize counted = FindLogicalSize(int(positions[0].size()), int(positions[1].size()), true);
    const auto [shorter, longer] = std::minmax({corners.SideLength(0), corners.SideLength(1)});
    if (SuitsSideRatio(counted, shorter / longer, kRectangleTolerance))
        measurement.size = counted;
    return measurement;
}

std::vector<Point> ModuleCentresFromEdges(const std::vector<Point>& forward, const std::vector<Point>& backward,
                                          int moduleCount)
{
    const auto misfit = [&](const std::vector<Point>& edges) { return std::abs(2 * std::ssize(edges) - moduleCount); };
    const bool useBackward = misfit(backward) < misfit(forward);
    const std::vector<Point>& edges = useBackward ? backward : forward;
    if (edges.size() < 2)
        return {};

    std::vector<Point> centres;
    Point halfModule;
    for (size_t k = 0; k + 1 < edges.size(); ++k)
    {
        halfModule = (edges[k + 1] - edges[k]) / 4;
        centres.push_back(edges[k] + halfModule);
        centres.push_back(edges[k + 1] - halfModule);
    }
    centres.push_back(edges.back() + halfModule);
    if (useBackward)
        std::reverse(centres.begin(), centres.end());
    return centres;
}

bool SuitsSideRatio(ELogicalSize size, float ratio, float rectangleTolerance)
{
    if (size == ELogicalSize_Unknown)
        return false;
    const SymbolSize counts = SizeOf(size);
    if (counts.rows == counts.columns)
        return ratio > kLeastSquareRatio;
    return std::abs(ratio - static_cast<float>(counts.rows) / static_cast<float>(counts.columns)) < rectangleTolerance;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
