#include "platform/Text.h"

#include <wx/strconv.h>

namespace Veltrane::TalvekStudio
{
namespace
{

const wxMBConv& LosslessUtf8()
{
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

} // namespace

wxString ToWx(std::string_view text)
{
    return text.empty() ? wxString() : wxString(text.data(), LosslessUtf8(), text.size());
}

std::string FromWx(const wxString& text)
{
    return text.ToStdString(LosslessUtf8());
}

} // namespace Veltrane::TalvekStudio
