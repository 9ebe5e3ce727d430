#include "tools/codes/CodeTexts.h"

#include <locale>
#include <sstream>

namespace Veltrane::TalvekStudio
{

std::string DefaultFloatText(float value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

wxString DataAsCharacters(std::span<const std::uint8_t> data)
{
    wxString text;
    for (const std::uint8_t byte : data)
        text += wxUniChar(static_cast<unsigned>(byte)); // Latin-1 is the first block of Unicode
    return text;
}

wxString TextAsCharacters(const std::string& bytes)
{
    return DataAsCharacters({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

wxString DataAsBytes(std::span<const std::uint8_t> data)
{
    wxString text;
    for (const std::uint8_t byte : data)
        text << (text.empty() ? "" : ",") << static_cast<unsigned>(byte);
    return text;
}

} // namespace Veltrane::TalvekStudio
