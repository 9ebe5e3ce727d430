#pragma once

#include "core/Pixels.h"

// The colour systems, all on linear RGB. Their components C0, C1 and C2 are, with their ranges:
//
//   Rgb  red, green, blue                                                              0..1
//   Ish  intensity (R + G + B) / 3, saturation 1 - min / intensity, hue                0..1
//   Lsh  lightness (max + min) / 2, saturation (max - min) / (1 - |2 L - 1|), hue      0..1
//   Vsh  value max, saturation (max - min) / max, hue                                  0..1
//   Ysh  luma 0.299 R + 0.587 G + 0.114 B, and the saturation and hue of Vsh           0..1
//   Yuv  luma, and B - luma and R - luma, scaled to fit                                0..1, -0.5..0.5
//   Yiq  luma, and the in-phase and quadrature components of NTSC, scaled to fit       0..1, -0.5..0.5
//   Xyz  CIE XYZ for the BT.709 primaries and D65, scaled to put white at (1, 1, 1)    0..1
//   Lab  CIE L*, a*, b* for the same primaries and white                               0..100, -128..128
//   Luv  CIE L*, u*, v*                                                                0..100, -128..128
//   Lch  L*, and the length and the direction of (a*, b*)                              0..100, 0..256, 0..1
//
// A hue is a fraction of a turn from red through green, or in Lch from +a* through +b*, and is 0 for a grey. That of
// Ish is a true angle about the grey axis; Lsh, Vsh and Ysh measure theirs along the hexagon of pure colours.
//
// In a pixel an unsigned component c is round(255 c / range) and a signed one round(128 + 256 c / range), where the
// range is the whole width given above. Both saturate to 0..255.

namespace Veltrane::Ambrix
{

/// A colour in the units of its colour system.
struct EColorValue
{
    float C0 = 0;
    float C1 = 0;
    float C2 = 0;
};

namespace ZarnColor
{

/// @name Any system
/// One that is not listed above throws EError_UnsupportedColorTransform.
/// @{
EColorValue FromRgb(EColorSystem system, EColorValue rgb);

/// A saturation is clamped to 0..1 and a hue goes round. The result may lie outside the range of Rgb.
EColorValue ToRgb(EColorSystem system, EColorValue color);

/// A colour as a pixel, by the scaling above, and a pixel as a colour.
EC24 Quantize(EColorSystem system, EColorValue color);
EColorValue Dequantize(EColorSystem system, EC24 pixel);

/// The pixel that an RGB pixel is in another system, and the reverse.
EC24 ConvertFromRgb(EColorSystem system, EC24 rgb);
EC24 ConvertToRgb(EColorSystem system, EC24 pixel);

/// True if the last component is a hue.
bool HasHue(EColorSystem system);
/// @}

/// @name One system
/// From Rgb in 0..1 to the units above, and between those units and pixels.
/// @{
EColorValue RgbToIsh(EColorValue rgb);
EColorValue RgbToLsh(EColorValue rgb);
EColorValue RgbToVsh(EColorValue rgb);
EColorValue RgbToYsh(EColorValue rgb);
EColorValue RgbToYuv(EColorValue rgb);
EColorValue RgbToYiq(EColorValue rgb);
EColorValue RgbToXyz(EColorValue rgb);
EColorValue RgbToLab(EColorValue rgb);
EColorValue RgbToLuv(EColorValue rgb);
EColorValue RgbToLch(EColorValue rgb);

EColorValue DequantizeRgb(EC24 pixel);
EC24 QuantizeRgb(EColorValue rgb);
EC24 QuantizeIsh(EColorValue ish); ///< Also for Lsh, Vsh and Ysh.
EC24 QuantizeYuv(EColorValue yuv); ///< Also for Yiq.
EC24 QuantizeXyz(EColorValue xyz);
EC24 QuantizeLab(EColorValue lab); ///< Also for Luv.
EC24 QuantizeLch(EColorValue lch);
/// @}

// clang-format off
/// @name The gammas of video standards and their inverses, for EColorLookup::WhiteBalance
/// @{
constexpr float GetPalGamma() { return 2.8f; }
constexpr float GetNtscGamma() { return 2.2f; }
constexpr float GetSmpteGamma() { return 2.2222223f; }
constexpr float GetCompensatePalGamma() { return 0.35714287f; }
constexpr float GetCompensateNtscGamma() { return 0.45454544f; }
constexpr float GetCompensateSmpteGamma() { return 0.45f; }
/// @}

/// @name The red, green and blue levels of white under the CIE illuminants, for EColorLookup::WhiteBalance
/// A is incandescent light, D50 the light for print, D55 for photographs, D65 daylight and F fluorescent light.
/// @{
constexpr float GetCieAR() { return 146.13f; }
constexpr float GetCieAG() { return 90.747f; }
constexpr float GetCieAB() { return 26.491f; }
constexpr float GetCieD50R() { return 106.938f; }
constexpr float GetCieD50G() { return 102.691f; }
constexpr float GetCieD50B() { return 67.766f; }
constexpr float GetCieD55R() { return 102.742f; }
constexpr float GetCieD55G() { return 103.161f; }
constexpr float GetCieD55B() { return 76.352f; }
constexpr float GetCieD65R() { return 96.673f; }
constexpr float GetCieD65G() { return 103.334f; }
constexpr float GetCieD65B() { return 91.381f; }
constexpr float GetCieFR() { return 105.405f; }
constexpr float GetCieFG() { return 104.676f; }
constexpr float GetCieFB() { return 61.568f; }
/// @}
// clang-format on

} // namespace ZarnColor
} // namespace Veltrane::Ambrix
