#pragma once

#include "core/engine/PixelView.h"

#include <algorithm>
#include <climits>

// The positions, angles and scales that a search tries.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Whole numbers, both ends included. A new one is empty.
struct Interval
{
    int first = INT_MAX;
    int last = INT_MIN;

    bool IsEmpty() const { return first > last; }
    int Count() const { return IsEmpty() ? 0 : last - first + 1; }
    bool Contains(int value) const { return value >= first && value <= last; }
    void Include(int value) { *this = {std::min(first, value), std::max(last, value)}; }

    /// These offsets from a centre, as far as that stays within the limits.
    Interval Around(int center, Interval limits) const
    {
        return {static_cast<int>(std::clamp<int64_t>(int64_t{center} + first, limits.first, INT_MAX)),
                static_cast<int>(std::clamp<int64_t>(int64_t{center} + last, INT_MIN, limits.last))};
    }
};

/// A rectangle of pixels.
struct PixelBox
{
    Interval x;
    Interval y;

    void Include(int column, int row)
    {
        x.Include(column);
        y.Include(row);
    }

    bool Contains(int column, int row) const { return x.Contains(column) && y.Contains(row); }

    /// The shifts after which the box lies in an image, a margin away from its edges. An empty box has none.
    PixelBox PositionsIn(const PixelView& image, int margin) const
    {
        if (x.IsEmpty())
            return {};
        return {{margin - x.first, image.width - 1 - margin - x.last},
                {margin - y.first, image.height - 1 - margin - y.last}};
    }
};

/// The offsets that a window of the local search covers.
constexpr Interval SearchOffsets(int extent)
{
    return {-(extent / 2), extent - extent / 2 - 1};
}

/// What the local search keeps away from the edges of a level, so that every pixel it reads has neighbours.
constexpr int SearchMargin(int level)
{
    return level <= 1 ? 1 : 0;
}

/// The angles in radians, or the scales, of one level: an odd number of steps around the bias.
struct PoseSteps
{
    int count = 1;
    float start = 0;
    float step = 0;

    /// Throws EError_TooManyFindPoses for more steps than a float can number.
    static PoseSteps Covering(float bias, float tolerance, float stepUnit, int level);

    float At(float index) const { return start + index * step; }
    Interval Indices() const { return {0, count - 1}; }

    /// The index of the step that another level, which is twice as coarse, has at its own index.
    int FromCoarser(const PoseSteps& coarser, int index) const
    {
        return 2 * index - (2 * coarser.count - count - 1) / 2;
    }
};

/// The angle in radians, and the change of scale, that move the average point of a pattern by one pixel.
float ComputeStepUnit(int width, int height);

/// The reductions that make a share of the possible ones, but at least one.
int ReductionsFromStrength(float strength, int maxReductions);
float StrengthFromReductions(int reductions, int maxReductions);

} // namespace Veltrane::Ambrix::ZarnFind_Internals
