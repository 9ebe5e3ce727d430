#pragma once

#include <wx/string.h>

#include <cstdint>
#include <span>
#include <string>

namespace Veltrane::TalvekStudio
{

/// Six significant digits, with a point whatever the locale: 0.65, 1e-05.
std::string DefaultFloatText(float value);

/// Names a read of a field, or of none, for `LastStep`: the field itself and its title, so that another ROI of the
/// same name is another read.
std::string ReadStep(const void* field, const std::string& title);

/// Stands for a zero byte in a text.
inline constexpr unsigned kNullSymbol = 0x2400;

/// Each byte as the Latin-1 character of that code, a zero as kNullSymbol.
wxString DataAsCharacters(std::span<const std::uint8_t> data);
wxString TextAsCharacters(const std::string& bytes);
/// "72,69,76".
wxString DataAsBytes(std::span<const std::uint8_t> data);

} // namespace Veltrane::TalvekStudio
