#pragma once

#include <algorithm>
#include <cstdlib>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The modules along a side of a finder pattern, and of its core.
constexpr int kFinderModules = 7;
constexpr int kCoreModules = 3;
constexpr float kFinderPerCore = float{kFinderModules} / kCoreModules;

/// The core and the outer ring are dark, the ring between them is light.
inline bool IsDarkFinderModule(int column, int row)
{
    constexpr int kMiddle = kFinderModules / 2, kLightRing = 2;
    return std::max(std::abs(column - kMiddle), std::abs(row - kMiddle)) != kLightRing;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
