#pragma once

// The mode bits that have no enumerator. No calibration sets them, but a caller or a file may.

namespace Veltrane::Ambrix
{

/// The category of the physical models: Inverse to Radial, and one unnamed bit.
inline constexpr int kParametricModes = 0xFE;

/// Keeps the prepared terms as they are, like the polynomial modes. It belongs to no category.
inline constexpr int kKeepTermsMode = 0x800;

/// A category of its own, which cannot be calibrated.
inline constexpr int kReservedMode = 0x1000;

} // namespace Veltrane::Ambrix
