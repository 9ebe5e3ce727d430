#pragma once

#include <cstdint>

namespace Veltrane::Ambrix
{

/// The grey level of a colour, by the BT.601 weights. Serves components of up to 16 bits.
constexpr uint32_t Luma(uint32_t red, uint32_t green, uint32_t blue)
{
    return (9798 * red + 19235 * green + 3735 * blue + (1 << 14)) >> 15;
}

} // namespace Veltrane::Ambrix
