#include "tools/gauging/GaugingTools.h"

namespace Veltrane::TalvekStudio
{

void RegisterGaugingTools(WindowTable& table)
{
    static_cast<void>(table);
}

} // namespace Veltrane::TalvekStudio
