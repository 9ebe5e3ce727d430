#pragma once

#include "core/engine/PixelView.h"

#include <optional>
#include <vector>

namespace Veltrane::Ambrix
{

/// Finds the pixels of a float image that are greater than all eight neighbours: none on the border or on a plateau.
class LocalMaximumFinder
{
public:
    struct Position
    {
        int x, y;
    };

    /// With a threshold, they must be greater than that too.
    explicit LocalMaximumFinder(std::optional<float> threshold = {}) : m_threshold(threshold) {}

    /// In raster order.
    std::vector<Position> Find(const PixelView& response) const;

private:
    std::optional<float> m_threshold;
};

} // namespace Veltrane::Ambrix
