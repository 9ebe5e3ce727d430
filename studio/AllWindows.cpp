#include "AllWindows.h"

namespace Veltrane::TalvekStudio
{

void RegisterAllWindows([[maybe_unused]] WindowTable& table)
{
    // Operations

    // Tools

    // Catalogue tools and the welcome screen
}

} // namespace Veltrane::TalvekStudio
