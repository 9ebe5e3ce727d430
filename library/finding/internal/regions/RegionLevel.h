#pragma once

#include "finding/internal/SearchRanges.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Pixels side by side, from the corner of their block.
struct RegionRun
{
    int start;
    int row;
    int length;
};

/// The dark or the bright pixels of one block of the pattern.
struct ContrastRegion
{
    int X = 0; ///< The block, from the top left of the pattern.
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::vector<RegionRun> Runs; ///< Only the first of each row.
    int PixelCount = 0;
    float Weight = 1;

    bool IsUniform() const { return PixelCount == Width * Height; }
    float Fill() const { return static_cast<float>(PixelCount) / static_cast<float>(Width * Height); }

    void CollectRuns(const PixelView& mask, bool bright);

    /// The mean grey level, with the top left of the pattern at (x, y).
    float MeasureMean(const PixelView& image, int x, int y) const;
};

/// The dark or the bright regions of a level.
struct RegionClass
{
    std::vector<ContrastRegion> Regions;
    float WeightSum = 0;
    float LearntMean = 0;

    /// What differences among the regions cost. It is the squared share of the other class in the learnt differences:
    /// the class that was the more even is held to it more strictly.
    float Strictness = 1;

    /// The share of the regions that are whole blocks, and the mean share of their block that they fill; 0 without any.
    float UniformFraction() const;
    float FillRatio() const;

    /// The weighted mean of the regions' means, which it lists; 0 without weight.
    float MeasureMeans(const PixelView& image, int x, int y, std::vector<float>& means) const;
};

/// One level of a contrasting-regions model.
struct RegionLevel
{
    int BlockSize = 0;
    RegionClass Dark;
    RegionClass Bright;
    PixelBox Box; ///< Of the blocks that have a region, with one pixel more at the right and the bottom.
    float BrightSpreadShare = 1;

    /// Cuts a mask into square blocks.
    static RegionLevel BuildRegions(const PixelView& mask, int blockSize);

    float LearntContrast() const { return Bright.LearntMean - Dark.LearntMean; }

    /// A region counts as much as its fill agrees with that of the finest level's region in the same place.
    void SetRegionWeights(const RegionLevel& finest);

    /// Learns the means of the classes, and how much their regions differ. The classes are never further apart in that
    /// than on the finest level, which is given unless it is this one.
    void SetRegionBalance(const PixelView& pattern, const RegionLevel* finest);
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals
