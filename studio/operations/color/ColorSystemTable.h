#pragma once

#include "controls/Ramp.h"
#include "imaging/color/ColorSystems.h"

#include <array>
#include <span>

namespace Veltrane::TalvekStudio
{

inline constexpr int kColorComponents = 3;

struct ColorComponentInfo
{
    const char* name;
    float minimum = 0; ///< In the units of its colour system.
    float maximum = 1;
};

/// A colour system that the colour dialogs offer.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a table of a dozen rows, in the order in which they read
struct ColorSystemInfo
{
    const char* label;
    Ambrix::EColorSystem code;
    std::array<ColorComponentInfo, kColorComponents> components;

    /// The colour from which the ramps of the second and the third component vary.
    Ambrix::EColorValue rampBase = {};

    bool IsRgb() const { return code == Ambrix::EColorSystem_Rgb; }

    /// The colours along the range of a component.
    Ramp::Colors RampOf(int component) const;
};

/// In the order of the dialogs' lists; RGB is the first.
std::span<const ColorSystemInfo> OfferedColorSystems();

/// The enumerator's name; that of NoColor for a number that has none.
const char* ColorSystemName(Ambrix::EColorSystem system);

} // namespace Veltrane::TalvekStudio
