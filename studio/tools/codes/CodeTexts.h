#pragma once

#include <wx/string.h>

#include <cstdint>
#include <span>
#include <string>

namespace Veltrane::TalvekStudio
{

/// Six significant digits, with a point whatever the locale: 0.65, 1e-05.
std::string DefaultFloatText(float value);

/// Each byte as the Latin-1 character of that code, zeros included.
wxString DataAsCharacters(std::span<const std::uint8_t> data);
wxString TextAsCharacters(const std::string& bytes);
/// "72,69,76".
wxString DataAsBytes(std::span<const std::uint8_t> data);

} // namespace Veltrane::TalvekStudio
