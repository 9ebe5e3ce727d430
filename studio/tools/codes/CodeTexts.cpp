#include "tools/codes/CodeTexts.h"

#include <locale>
#include <sstream>

namespace Veltrane::TalvekStudio
{

std::string ReadStep(const void* field, const std::string& title)
{
    return "Read " + title + " at " + std::to_string(reinterpret_cast<std::uintptr_t>(field));
}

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
        // Latin-1 is the first block of Unicode. A text control of GTK would show nothing at all after a zero,
        // which therefore shows as the symbol for null.
        text += byte == 0 ? wxUniChar(kNullSymbol) : wxUniChar(static_cast<unsigned>(byte));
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
