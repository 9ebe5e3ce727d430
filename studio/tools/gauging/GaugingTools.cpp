#include "tools/gauging/GaugingTools.h"

#include "tools/gauging/gauges/GaugeWindows.h"

namespace Veltrane::TalvekStudio
{

void RegisterGaugingTools(WindowTable& table)
{
    RegisterGaugeWindows(table);
}

} // namespace Veltrane::TalvekStudio
