#include "qrcode/internal/detector/FinderPattern.h"

#include "qrcode/internal/PlaneGeometry.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// A crossing line may miss the centre of a run by this share of the run's length.
constexpr float kCentreTolerance = 0.05f;

/// No tolerance on a position is tighter, in pixels.
constexpr float kLeastTolerance = 1.5f;

constexpr float kMinMergedSizeRatio = 0.9f;

float CentreTolerance(const FinderRun& run)
{
    return std::max(kCentreTolerance * run.Length(), kLeastTolerance);
}

/// Positive if the line lies beyond the centre of the run.
float OffsetFromCentre(const FinderRun& run, int crossingLine)
{
    return static_cast<float>(crossingLine) - run.Centre();
}

bool BelongsTo(const FinderPattern& crossing, const FinderPattern& pattern)
{
    const auto halfModule = [](float size) { return std::max(size / (2 * kFinderModules), kLeastTolerance); };
    return IsWithin(crossing.centre, pattern.centre, {halfModule(crossing.sizeX), halfModule(crossing.sizeY)}) &&
           SizeRatio(crossing.sizeX, pattern.sizeX) >= kMinMergedSizeRatio &&
           SizeRatio(crossing.sizeY, pattern.sizeY) >= kMinMergedSizeRatio;
}

void MergeInto(FinderPattern& pattern, const FinderPattern& crossing)
{
    const double weight = pattern.count++;
    const auto update = [&](float& mean, float value) {
        mean = static_cast<float>((value + weight * mean) / pattern.count);
    };
    update(pattern.centre.X, crossing.centre.X);
    update(pattern.centre.Y, crossing.centre.Y);
    update(pattern.sizeX, crossing.sizeX);
    update(pattern.sizeY, crossing.sizeY);
}

} // namespace

std::vector<FinderPattern> CrossRuns(std::span<const FinderRun> rowRuns, std::span<const FinderRun> columnRuns,
                                     float minIsotropy)
{
    std::vector<FinderPattern> crossings;
    for (const FinderRun& row : rowRuns)
    {
        const float tolerance = CentreTolerance(row);
        const auto first = std::partition_point(columnRuns.begin(), columnRuns.end(), [&](const FinderRun& column) {
            return OffsetFromCentre(row, column.line) < -tolerance;
        });
        for (const FinderRun& column : std::span(first, columnRuns.end()))
        {
            if (OffsetFromCentre(row, column.line) > tolerance)
                break;
            if (std::abs(OffsetFromCentre(column, row.line)) > CentreTolerance(column) ||
                column.inverted != row.inverted || SizeRatio(row.Length(), column.Length()) < minIsotropy)
                continue;
            const EPoint onRow(row.Centre(), float(row.line)), onColumn(float(column.line), column.Centre());
            crossings.push_back({onRow.Middle(onColumn), row.Length(), column.Length(), row, column});
        }
    }
    return crossings;
}

std::vector<FinderPattern> MergeCrossings(std::span<const FinderPattern> crossings)
{
    std::vector<FinderPattern> patterns;
    for (const FinderPattern& crossing : crossings)
    {
        bool merged = false;
        for (FinderPattern& pattern : patterns)
            if (BelongsTo(crossing, pattern))
            {
                MergeInto(pattern, crossing);
                merged = true;
            }
        if (!merged)
            patterns.push_back(crossing);
    }
    return patterns;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
