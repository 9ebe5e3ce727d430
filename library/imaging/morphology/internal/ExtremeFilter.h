#pragma once

#include "imaging/filters/internal/ConvolutionBorder.h"
#include "imaging/morphology/MorphologyKernel.h"

#include <vector>

namespace Veltrane::Ambrix::PixelHandling
{

enum class Extreme
{
    Minimum,
    Maximum
};

/// Erosion and dilation by one element, which is kept as the runs of its rows.
///
/// The extreme of a run of any width is that of at most four shorter ones, which may overlap. So each source row is
/// reduced once to runs of 4, 16, 64... pixels, and the cost grows with the element's height, not with its area. Down a
/// box it does not grow at all.
class ExtremeFilter
{
public:
    explicit ExtremeFilter(const Math::MorphologyKernel& kernel);

    const KernelBounds& Bounds() const { return m_bounds; }

    /// The source has margins of Bounds(); see ConvolutionBorder for the outside level and for the destination.
    void Apply(Extreme extreme, const Neighbourhood& source, const PixelView& destination,
               std::optional<uint8_t> outside = {}) const;

private:
    /// Counted from the element's top-left cell.
    struct Run
    {
        int row, column, width;
    };

    bool IsBox() const;
    void ApplyRuns(Extreme extreme, ConvolutionBorder& engine, const PixelView& destination) const;
    void ApplyBox(Extreme extreme, ConvolutionBorder& engine, const PixelView& destination) const;
    void ApplyBoxDirectly(Extreme extreme, const Neighbourhood& source, const PixelView& destination) const;
    void ReduceAcross(Extreme extreme, const uint8_t* padded, uint8_t* scratch, uint8_t* result, int step,
                      int paddedBytes) const;

    int m_width;
    int m_height;
    KernelBounds m_bounds;
    std::vector<Run> m_runs;
};

} // namespace Veltrane::Ambrix::PixelHandling
