#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Veltrane::TalvekStudio
{

/// One check box of the Symbologies page.
struct SymbologyBox
{
    const char* caption;
    const char* scriptName; ///< As the library names it; five of them begin with "EE".
    std::uint32_t bit;      ///< In the mask of its family, beside the family's own bit.
    bool hidden = false;
};

std::span<const SymbologyBox> StandardSymbologyBoxes();
std::span<const SymbologyBox> AdditionalSymbologyBoxes();

/// The bits of a family's mask: 0 with none checked, else the family's bit with those of the checked boxes.
inline constexpr std::uint32_t kStandardFamilyBit = 0x1, kAdditionalFamilyBit = 0x2;

/// The expressions that scripts set the masks with: "0", names joined by " | ", or all of the family with
/// " & ~" before each that is missing, whichever is shorter.
std::string FormatStandardSymbologies(std::uint32_t mask);
std::string FormatAdditionalSymbologies(std::uint32_t mask);

} // namespace Veltrane::TalvekStudio
