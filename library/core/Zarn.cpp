#include "core/Zarn.h"

namespace Veltrane::Ambrix
{

std::string Zarn::GetVersion()
{
    return AMBRIX_VERSION;
}

} // namespace Veltrane::Ambrix
