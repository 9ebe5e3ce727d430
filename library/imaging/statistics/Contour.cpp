#include "imaging/statistics/Contour.h"

#include "core/engine/Checks.h"

#include <optional>

namespace Veltrane::Ambrix
{
namespace
{

// A direction is a Freeman code, taken modulo 8. Adding to it turns anticlockwise.
constexpr int kDirections = 8, kQuarterTurn = 2, kHalfTurn = 4;
constexpr int kClockwise = -1, kAnticlockwise = 1;

constexpr int Normalized(int direction)
{
    return direction & (kDirections - 1);
}

constexpr bool IsDiagonal(int direction)
{
    return direction & 1;
}

EPath Neighbour(EPath point, int direction)
{
    constexpr EPath kSteps[kDirections] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const EPath step = kSteps[Normalized(direction)];
    return {point.X + step.X, point.Y + step.Y};
}

enum class Ground
{
    Object,
    Background,
    Outside
};

struct Step
{
    EPath from;
    int direction;

    EPath To() const { return Neighbour(from, direction); }
    friend bool operator==(const Step&, const Step&) = default;
};

/// Walks along an object with the background always on the same hand: from each pixel it looks at that hand first, and
/// turns in the sense of the contour until it sees the object.
struct Tracer
{
    PixelView image;
    int threshold;
    bool objectIsAbove;
    bool diagonals;
    bool outsideIsBackground;
    bool freeman;
    EBW8PathVector& path;

    Ground At(EPath point) const
    {
        if (point.X < 0 || point.Y < 0 || point.X >= image.width || point.Y >= image.height)
            return outsideIsBackground ? Ground::Background : Ground::Outside;
        const int level = image.At(point.X, point.Y);
        return (objectIsAbove ? level >= threshold : level <= threshold) ? Ground::Object : Ground::Background;
    }

    int Stride() const { return diagonals ? 1 : kQuarterTurn; }

    /// The first direction, from the given one on, that leads to the object or out of the image.
    Step Search(EPath point, int direction, int sense) const
    {
        while (At(Neighbour(point, direction)) == Ground::Background)
            direction += sense * Stride();
        return {point, Normalized(direction)};
    }

    /// Where the start touches the background or, failing that, the outside; at a side rather than at a corner.
    int OpenDirection(EPath start) const
    {
        for (Ground ground : {Ground::Background, Ground::Outside})
            for (int direction : {4, 2, 0, 6, 3, 1, 7, 5})
                if (At(Neighbour(start, direction)) == ground)
                    return direction;
        Throw(EError_PixelInsidePerimeter);
    }

    bool IsIsolated(EPath point) const
    {
        for (int direction = 0; direction < kDirections; direction += Stride())
            if (At(Neighbour(point, direction)) == Ground::Object)
                return false;
        return true;
    }

    void Append(Step step) const
    {
        const uint8_t value = freeman ? Normalized(step.direction) : image.At(step.from.X, step.from.Y);
        path.AddElement({step.from.X, step.from.Y, value});
    }

    /// Follows the contour until it closes, or else returns the step that would leave the image.
    std::optional<Step> Follow(Step first, int sense) const
    {
        // A start that touches the background only at a corner is cut off by this diagonal step when the contour comes
        // round. It has to be led back to the start instead.
        const int backwards = first.direction - sense * kQuarterTurn;
        const Step shortcut{Neighbour(first.from, backwards), Normalized(first.direction + sense)};
        const bool mayBeCutOff = !IsDiagonal(first.direction);

        Step step = first;
        do
        {
            if (At(step.To()) == Ground::Outside)
            {
                if (path.empty() || step.from != first.from)
                    Append(step);
                return step;
            }
            if (mayBeCutOff && step == shortcut)
            {
                Append({step.from, backwards + kHalfTurn});
                break;
            }
            Append(step);
            step = Search(step.To(), step.direction - sense * kQuarterTurn, sense);
        } while (step != first);
        return std::nullopt;
    }

    std::optional<Step> FollowFrom(EPath start, int sense) const
    {
        Check(At(start) == Ground::Object, EError_PixelOutsidePerimeter);
        const int open = OpenDirection(start);
        Check(!IsIsolated(start), EError_IsolatedPixel);
        return Follow(Search(start, IsDiagonal(open) ? open + sense : open, sense), sense);
    }

    void FollowBackFrom(Step exit, int sense) const
    {
        while (At(exit.To()) == Ground::Outside)
            exit.direction += sense * Stride();
        path.Empty();
        Follow(Search(exit.from, exit.direction, sense), sense);
    }
};

} // namespace

void ZarnImage::Contour(const EROIBW8* source, EContourMode mode, int startX, int startY,
                        EContourThreshold thresholdType, int threshold, EContourConnexity connexity,
                        EBW8PathVector* path, bool freeman)
{
    CheckNotNull(path).Empty();
    path->SetClosed(false);
    const PixelView image = CheckedView(source);
    CheckRange(mode, EContourMode_Clockwise, EContourMode_AnticlockwiseAlwaysClosed, EError_InvalidMode);
    CheckRange(thresholdType, EContourThreshold_Above, EContourThreshold_Below, EError_InvalidMode);
    CheckRange(connexity, EContourConnexity__4, EContourConnexity__8, EError_InvalidMode);
    CheckRange(startX, 0, image.width - 1, EError_Parameter1OutOfRange);
    CheckRange(startY, 0, image.height - 1, EError_Parameter2OutOfRange);

    const Tracer tracer{.image = image,
                        .threshold = threshold,
                        .objectIsAbove = thresholdType == EContourThreshold_Above,
                        .diagonals = connexity == EContourConnexity__8,
                        .outsideIsBackground = mode == EContourMode_ClockwiseAlwaysClosed ||
                                               mode == EContourMode_AnticlockwiseAlwaysClosed,
                        .freeman = freeman,
                        .path = *path};
    const int sense = mode < EContourMode_Anticlockwise ? kClockwise : kAnticlockwise;
    const std::optional<Step> exit = tracer.FollowFrom({startX, startY}, sense);
    if (!exit)
        return path->SetClosed(true);

    if (mode == EContourMode_ClockwiseContinueIfBorder || mode == EContourMode_AnticlockwiseContinueIfBorder)
        tracer.FollowBackFrom(*exit, -sense);
    Throw(EError_ImageLimitsReached);
}

} // namespace Veltrane::Ambrix
