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

} // namespace Veltrane::TalvekStudio
