#pragma once

namespace Veltrane::Ambrix
{

/// A drawing colour. Each component runs from 0 to 255.
struct ERGBColor
{
    int Red = 0;
    int Green = 0;
    int Blue = 0;

    friend constexpr bool operator==(ERGBColor, ERGBColor) = default;
};

/// Stands for the pen, brush or text colour that is selected in the device context.
inline constexpr ERGBColor kCurrentPenColor{-1, -1, -1};

/// Plain white and black.
inline constexpr ERGBColor kWhiteColor{255, 255, 255};
inline constexpr ERGBColor kBlackColor{0, 0, 0};

} // namespace Veltrane::Ambrix
