#pragma once

#include "core/engine/PixelView.h"

#include <optional>

namespace Veltrane::Ambrix::PixelHandling
{

/// How many pixels a filter reads on each side of the one that it computes.
struct KernelBounds
{
    int left, top, right, bottom;

    friend constexpr bool operator==(KernelBounds, KernelBounds) = default;
};

/// How the pixels beyond the edges of an image are made up.
enum class BorderMode
{
    Zero,
    Replicate, ///< The nearest pixel.
    Wrap,      ///< From the opposite edge.
    Mirror     ///< About the edge pixel, which is not repeated.
};

/// A rectangle with margins around it: the pixels that exist, and how many more must be made up on each side.
struct Neighbourhood
{
    PixelView pixels;
    KernelBounds missing;
};

namespace BorderFill
{

/// A checked ROI with as much of the margins as its top image has.
Neighbourhood AvailableNeighbourhood(const EBaseROI& roi, KernelBounds margins);

inline bool HasRealNeighbours(const Neighbourhood& neighbourhood, KernelBounds margins)
{
    return neighbourhood.missing != margins;
}

/// The level of every made-up byte, or none where the nearest pixel is repeated.
/// Throws EError_NotImplemented for the modes that only Apply has.
std::optional<uint8_t> OutsideLevel(BorderMode mode);

/// Copies a neighbourhood that is not empty into a destination that has room for its missing margins, and fills those.
void Apply(const Neighbourhood& source, const PixelView& destination, BorderMode mode);

} // namespace BorderFill
} // namespace Veltrane::Ambrix::PixelHandling
