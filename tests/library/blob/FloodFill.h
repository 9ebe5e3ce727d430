#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace Veltrane::Testing
{

/// A connected set of pixels, described independently of how it was found.
struct Component
{
    int top, left, bottom, right, area;

    // NOLINTNEXTLINE(modernize-use-nullptr): the check mistakes the comparison that the compiler writes for a 0
    friend auto operator<=>(const Component&, const Component&) = default;
};

/// The components of the pixels that pass a test, sorted.
inline std::vector<Component> FloodFill(int width, int height, bool eightConnected,
                                        const std::function<bool(int, int)>& belongs)
{
    std::vector<Component> components;
    std::vector<bool> seen(width * height);
    std::vector<std::pair<int, int>> pending;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height || seen[y * width + x] || !belongs(x, y))
            return;
        seen[y * width + x] = true;
        pending.emplace_back(x, y);
    };

    for (int start = 0; start < width * height; ++start)
    {
        Component found{height, width, -1, -1, 0};
        for (visit(start % width, start / width); !pending.empty();)
        {
            const auto [x, y] = pending.back();
            pending.pop_back();
            found = {std::min(found.top, y), std::min(found.left, x), std::max(found.bottom, y),
                     std::max(found.right, x), found.area + 1};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (eightConnected || dx == 0 || dy == 0)
                        visit(x + dx, y + dy);
        }
        if (found.area > 0)
            components.push_back(found);
    }
    std::sort(components.begin(), components.end());
    return components;
}

} // namespace Veltrane::Testing
