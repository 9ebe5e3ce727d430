#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace Veltrane::TalvekStudio
{

/// The studio's name in captions.
inline constexpr char kApplicationTitle[] = "Ambrix Dava";

/// The studio's std::strings are UTF-8 whatever the locale. Other bytes, as a file name may hold, survive both ways.
wxString ToWx(std::string_view text);
std::string FromWx(const wxString& text);

} // namespace Veltrane::TalvekStudio
