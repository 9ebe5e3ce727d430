#include "operations/color/ColorSystemTable.h"

#include <cmath>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr ColorComponentInfo kSaturation{"Saturation"}, kHue{"Hue"}, kLuminance{"Luminance", 0, 100}, kLuma{"Y Luma"};

constexpr ColorSystemInfo kSystems[] = {
    {"RGB", EColorSystem_Rgb, {{{"Red"}, {"Green"}, {"Blue"}}}},
    {"ISH", EColorSystem_Ish, {{{"Intensity"}, kSaturation, kHue}}, {0.5f, 1, 0}},
    {"LSH", EColorSystem_Lsh, {{{"Lightness"}, kSaturation, kHue}}, {0.5f, 1, 0}},
    {"VSH", EColorSystem_Vsh, {{{"Value"}, kSaturation, kHue}}, {1, 1, 0}},
    {"XYZ", EColorSystem_Xyz, {{{"X"}, {"Y"}, {"Z"}}}},
    {"LAB", EColorSystem_Lab, {{kLuminance, {"a*", -128, 128}, {"b*", -128, 128}}}, {75, 0, 0}},
    {"LUV", EColorSystem_Luv, {{kLuminance, {"u*", -128, 128}, {"v*", -128, 128}}}, {75, 0, 0}},
    {"LCH", EColorSystem_Lch, {{kLuminance, {"Chroma", 0, 256}, kHue}}, {75, 60, 0}},
    {"YUV", EColorSystem_Yuv, {{kLuma, {"U Chroma", -0.5f, 0.5f}, {"V Chroma", -0.5f, 0.5f}}}, {0.5f, 0, 0}},
    {"YIQ", EColorSystem_Yiq, {{kLuma, {"Inphase", -0.5f, 0.5f}, {"Quadrature", -0.5f, 0.5f}}}, {0.5f, 0, 0}},
    {"YSH", EColorSystem_Ysh, {{kLuma, kSaturation, kHue}}, {0.5f, 1, 0}},
};

/// In the order of EColorSystem.
constexpr const char* kNames[] = {
    "EColorSystem_NoColor", "EColorSystem_Bilevel", "EColorSystem_GrayLevel", "EColorSystem_Xyz", "EColorSystem_Rgb",
    "EColorSystem_Lab",     "EColorSystem_Luv",     "EColorSystem_Yuv",       "EColorSystem_Yiq", "EColorSystem_Lch",
    "EColorSystem_Ish",     "EColorSystem_Lsh",     "EColorSystem_Vsh",       "EColorSystem_Ysh"};

} // namespace

Ramp::Colors ColorSystemInfo::RampOf(int component) const
{
    return [system = *this, component](float position) {
        constexpr float EColorValue::*kMembers[] = {&EColorValue::C0, &EColorValue::C1, &EColorValue::C2};
        const ColorComponentInfo& range = system.components.at(component);
        EColorValue color = component == 0 ? EColorValue() : system.rampBase;
        color.*kMembers[component] = std::lerp(range.minimum, range.maximum, position);
        const EC24 pixel = ZarnColor::QuantizeRgb(ZarnColor::ToRgb(system.code, color));
        return wxColour(pixel.C0, pixel.C1, pixel.C2);
    };
}

std::span<const ColorSystemInfo> OfferedColorSystems()
{
    return kSystems;
}

const char* ColorSystemName(EColorSystem system)
{
    return kNames[system >= 0 && system < std::ssize(kNames) ? system : EColorSystem_NoColor];
}

} // namespace Veltrane::TalvekStudio
