#include "imaging/color/ColorSystems.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Veltrane::Ambrix::ZarnColor
{
namespace
{

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

constexpr Matrix Inverse(const Matrix& matrix)
{
    const auto cofactor = [&](int row, int column) {
        const Vector &next = matrix[(row + 1) % 3], &last = matrix[(row + 2) % 3];
        return next[(column + 1) % 3] * last[(column + 2) % 3] - next[(column + 2) % 3] * last[(column + 1) % 3];
    };
    const double determinant =
        matrix[0][0] * cofactor(0, 0) + matrix[0][1] * cofactor(0, 1) + matrix[0][2] * cofactor(0, 2);

    Matrix inverse{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            inverse[row][column] = cofactor(column, row) / determinant;
    return inverse;
}

constexpr Vector Divided(const Vector& vector, double divisor)
{
    return {vector[0] / divisor, vector[1] / divisor, vector[2] / divisor};
}

float Dot(const Vector& weights, EColorValue color)
{
    return static_cast<float>(weights[0] * color.C0 + weights[1] * color.C1 + weights[2] * color.C2);
}

EColorValue Product(const Matrix& matrix, EColorValue color)
{
    return {Dot(matrix[0], color), Dot(matrix[1], color), Dot(matrix[2], color)};
}

constexpr Vector kLuma{0.299, 0.587, 0.114};
constexpr Matrix kRgbToYuv{kLuma, Divided({-0.299, -0.587, 0.886}, 2 * 0.886),
                           Divided({0.701, -0.587, -0.114}, 2 * 0.701)};
constexpr Matrix kRgbToYiq{kLuma, Divided({0.5959, -0.2746, -0.3213}, 2 * 0.5959),
                           Divided({0.2115, -0.5227, 0.3112}, 2 * 0.5227)};

/// X and Z of D65, whose Y is 1.
constexpr double kWhiteX = 0.95047, kWhiteZ = 1.08883;
constexpr Matrix kRgbToXyz{Divided({0.4124564, 0.3575761, 0.1804375}, kWhiteX), Vector{0.2126729, 0.7151521, 0.0721750},
                           Divided({0.0193339, 0.1191920, 0.9503041}, kWhiteZ)};

constexpr Matrix kYuvToRgb = Inverse(kRgbToYuv), kYiqToRgb = Inverse(kRgbToYiq), kXyzToRgb = Inverse(kRgbToXyz);

EColorValue Unchanged(EColorValue rgb)
{
    return rgb;
}

template <const Matrix& matrix>
EColorValue Linear(EColorValue color)
{
    return Product(matrix, color);
}

float Lowest(EColorValue color)
{
    return std::min({color.C0, color.C1, color.C2});
}

float Highest(EColorValue color)
{
    return std::max({color.C0, color.C1, color.C2});
}

float RatioOrZero(float dividend, float divisor)
{
    return divisor > 0 ? dividend / divisor : 0;
}

float Fraction(float turns)
{
    return turns - std::floor(turns);
}

float Saturation(EColorValue color)
{
    return std::clamp(color.C1, 0.0f, 1.0f);
}

float HexagonHue(EColorValue rgb)
{
    const float highest = Highest(rgb), spread = highest - Lowest(rgb);
    if (spread <= 0)
        return 0;
    const float sixths = highest == rgb.C0   ? (rgb.C1 - rgb.C2) / spread
                         : highest == rgb.C1 ? 2 + (rgb.C2 - rgb.C0) / spread
                                             : 4 + (rgb.C0 - rgb.C1) / spread;
    return Fraction(sixths / 6);
}

/// The colour of a hue on the hexagon whose components run from highest - spread to highest.
EColorValue HexagonColor(float hue, float highest, float spread)
{
    const auto component = [=](float primaryHue) {
        const float sixthsAway = 6 * std::abs(Fraction(hue - primaryHue + 0.5f) - 0.5f);
        return highest - spread * std::clamp(sixthsAway - 1, 0.0f, 1.0f);
    };
    return {component(0), component(1.0f / 3), component(2.0f / 3)};
}

EColorValue IshToRgb(EColorValue ish)
{
    const float angle = kTurn * ish.C2;
    const EColorValue direction{std::cos(angle), std::cos(angle - kTurn / 3), std::cos(angle + kTurn / 3)};
    const float radius = ish.C0 * Saturation(ish) / -Lowest(direction);
    return {ish.C0 + radius * direction.C0, ish.C0 + radius * direction.C1, ish.C0 + radius * direction.C2};
}

EColorValue LshToRgb(EColorValue lsh)
{
    const float spread = Saturation(lsh) * std::max(1 - std::abs(2 * lsh.C0 - 1), 0.0f);
    return HexagonColor(lsh.C2, lsh.C0 + spread / 2, spread);
}

EColorValue VshToRgb(EColorValue vsh)
{
    return HexagonColor(vsh.C2, vsh.C0, vsh.C0 * Saturation(vsh));
}

EColorValue YshToRgb(EColorValue ysh)
{
    const float brightestLuma = Dot(kLuma, VshToRgb({1, ysh.C1, ysh.C2}));
    return VshToRgb({ysh.C0 / brightestLuma, ysh.C1, ysh.C2});
}

// The CIE's cube root, which is a straight line near black, and its inverse.
constexpr float kKnee = 6.0f / 29, kToeSlope = 3 * kKnee * kKnee, kToeStart = 4.0f / 29;

float Compress(float value)
{
    return value > kKnee * kKnee * kKnee ? std::cbrt(value) : value / kToeSlope + kToeStart;
}

float Expand(float value)
{
    return value > kKnee ? value * value * value : kToeSlope * (value - kToeStart);
}

float Lightness(float compressedY)
{
    return 116 * (compressedY - kToeStart);
}

float CompressedY(float lightness)
{
    return lightness / 116 + kToeStart;
}

EColorValue LabToRgb(EColorValue lab)
{
    const float y = CompressedY(lab.C0);
    return Product(kXyzToRgb, {Expand(y + lab.C1 / 500), Expand(y), Expand(y - lab.C2 / 200)});
}

EColorValue LchToRgb(EColorValue lch)
{
    return LabToRgb({lch.C0, lch.C1 * std::cos(kTurn * lch.C2), lch.C1 * std::sin(kTurn * lch.C2)});
}

/// The denominator of the chromaticities u' and v', and these for white.
constexpr Vector kChromaticitySum{kWhiteX, 15, 3 * kWhiteZ};
constexpr double kWhiteSum = kWhiteX + 15 + 3 * kWhiteZ, kWhiteU = 4 * kWhiteX / kWhiteSum, kWhiteV = 9 / kWhiteSum;

EColorValue LuvToRgb(EColorValue luv)
{
    if (luv.C0 <= 0)
        return {};

    // No colour has a v' near 0, where X and Z would grow without bound.
    constexpr double kLeastV = 1e-3;
    const double u = luv.C1 / (13 * luv.C0) + kWhiteU, v = std::max(luv.C2 / (13 * luv.C0) + kWhiteV, kLeastV);
    const float y = Expand(CompressedY(luv.C0));
    const double x = y * 9 * u / (4 * v), z = y * (12 - 3 * u - 20 * v) / (4 * v);
    return Product(kXyzToRgb, {static_cast<float>(x / kWhiteX), y, static_cast<float>(z / kWhiteZ)});
}

/// How a component lies in a byte.
struct Scale
{
    float levelsPerUnit;
    float zeroLevel;

    uint8_t Quantize(float value) const { return SaturateToByte(RoundToNearest(zeroLevel + levelsPerUnit * value)); }
    float Dequantize(uint8_t level) const { return (level - zeroLevel) / levelsPerUnit; }
};

constexpr Scale kUnit{255, 0}, kSignedUnit{256, 128}, kLightness{2.55f, 0}, kOpponent{1, 128}, kChroma{255.0f / 256, 0};

struct System
{
    EColorValue (*fromRgb)(EColorValue);
    EColorValue (*toRgb)(EColorValue);
    std::array<Scale, 3> scales;
};

const System& SystemOf(EColorSystem system)
{
    // In the order of the enumeration.
    static constexpr System kSystems[] = {
        {RgbToXyz, Linear<kXyzToRgb>, {kUnit, kUnit, kUnit}},
        {Unchanged, Unchanged, {kUnit, kUnit, kUnit}},
        {RgbToLab, LabToRgb, {kLightness, kOpponent, kOpponent}},
        {RgbToLuv, LuvToRgb, {kLightness, kOpponent, kOpponent}},
        {RgbToYuv, Linear<kYuvToRgb>, {kUnit, kSignedUnit, kSignedUnit}},
        {RgbToYiq, Linear<kYiqToRgb>, {kUnit, kSignedUnit, kSignedUnit}},
        {RgbToLch, LchToRgb, {kLightness, kChroma, kUnit}},
        {RgbToIsh, IshToRgb, {kUnit, kUnit, kUnit}},
        {RgbToLsh, LshToRgb, {kUnit, kUnit, kUnit}},
        {RgbToVsh, VshToRgb, {kUnit, kUnit, kUnit}},
        {RgbToYsh, YshToRgb, {kUnit, kUnit, kUnit}},
    };
    CheckRange(system, EColorSystem_Xyz, EColorSystem_Ysh, EError_UnsupportedColorTransform);
    return kSystems[system - EColorSystem_Xyz];
}

} // namespace

EColorValue FromRgb(EColorSystem system, EColorValue rgb)
{
    return SystemOf(system).fromRgb(rgb);
}

EColorValue ToRgb(EColorSystem system, EColorValue color)
{
    return SystemOf(system).toRgb(color);
}

EC24 Quantize(EColorSystem system, EColorValue color)
{
    const auto& scales = SystemOf(system).scales;
    return {scales[0].Quantize(color.C0), scales[1].Quantize(color.C1), scales[2].Quantize(color.C2)};
}

EColorValue Dequantize(EColorSystem system, EC24 pixel)
{
    const auto& scales = SystemOf(system).scales;
    return {scales[0].Dequantize(pixel.C0), scales[1].Dequantize(pixel.C1), scales[2].Dequantize(pixel.C2)};
}

EC24 ConvertFromRgb(EColorSystem system, EC24 rgb)
{
    return Quantize(system, FromRgb(system, DequantizeRgb(rgb)));
}

EC24 ConvertToRgb(EColorSystem system, EC24 pixel)
{
    return QuantizeRgb(ToRgb(system, Dequantize(system, pixel)));
}

bool HasHue(EColorSystem system)
{
    return system >= EColorSystem_Lch && system <= EColorSystem_Ysh;
}

EColorValue RgbToIsh(EColorValue rgb)
{
    const float intensity = (rgb.C0 + rgb.C1 + rgb.C2) / 3;
    const float angle = std::atan2(std::numbers::sqrt3_v<float> * (rgb.C1 - rgb.C2), 2 * rgb.C0 - rgb.C1 - rgb.C2);
    return {intensity, RatioOrZero(intensity - Lowest(rgb), intensity), Fraction(angle / kTurn)};
}

EColorValue RgbToLsh(EColorValue rgb)
{
    const float sum = Highest(rgb) + Lowest(rgb);
    return {sum / 2, RatioOrZero(Highest(rgb) - Lowest(rgb), std::min(sum, 2 - sum)), HexagonHue(rgb)};
}

EColorValue RgbToVsh(EColorValue rgb)
{
    return {Highest(rgb), RatioOrZero(Highest(rgb) - Lowest(rgb), Highest(rgb)), HexagonHue(rgb)};
}

EColorValue RgbToYsh(EColorValue rgb)
{
    const EColorValue vsh = RgbToVsh(rgb);
    return {Dot(kLuma, rgb), vsh.C1, vsh.C2};
}

EColorValue RgbToYuv(EColorValue rgb)
{
    return Product(kRgbToYuv, rgb);
}

EColorValue RgbToYiq(EColorValue rgb)
{
    return Product(kRgbToYiq, rgb);
}

EColorValue RgbToXyz(EColorValue rgb)
{
    return Product(kRgbToXyz, rgb);
}

EColorValue RgbToLab(EColorValue rgb)
{
    const EColorValue xyz = RgbToXyz(rgb);
    const float y = Compress(xyz.C1);
    return {Lightness(y), 500 * (Compress(xyz.C0) - y), 200 * (y - Compress(xyz.C2))};
}

EColorValue RgbToLuv(EColorValue rgb)
{
    const EColorValue xyz = RgbToXyz(rgb);
    const double sum = Dot(kChromaticitySum, xyz);
    if (sum <= 0)
        return {};
    const float lightness = Lightness(Compress(xyz.C1));
    const double u = 4 * kWhiteX * xyz.C0 / sum - kWhiteU, v = 9 * xyz.C1 / sum - kWhiteV;
    return {lightness, static_cast<float>(13 * lightness * u), static_cast<float>(13 * lightness * v)};
}

EColorValue RgbToLch(EColorValue rgb)
{
    const EColorValue lab = RgbToLab(rgb);
    const float chroma = std::hypot(lab.C1, lab.C2);

    // Rounding leaves a grey this much chroma at most, in any direction.
    constexpr float kGreyChroma = 1e-3f;
    return {lab.C0, chroma, chroma > kGreyChroma ? Fraction(std::atan2(lab.C2, lab.C1) / kTurn) : 0};
}

EColorValue DequantizeRgb(EC24 pixel)
{
    return Dequantize(EColorSystem_Rgb, pixel);
}

EC24 QuantizeRgb(EColorValue rgb)
{
    return Quantize(EColorSystem_Rgb, rgb);
}

EC24 QuantizeIsh(EColorValue ish)
{
    return Quantize(EColorSystem_Ish, ish);
}

EC24 QuantizeYuv(EColorValue yuv)
{
    return Quantize(EColorSystem_Yuv, yuv);
}

EC24 QuantizeXyz(EColorValue xyz)
{
    return Quantize(EColorSystem_Xyz, xyz);
}

EC24 QuantizeLab(EColorValue lab)
{
    return Quantize(EColorSystem_Lab, lab);
}

EC24 QuantizeLch(EColorValue lch)
{
    return Quantize(EColorSystem_Lch, lch);
}

} // namespace Veltrane::Ambrix::ZarnColor
