#include "AllWindows.h"

#include "operations/Operations.h"

namespace Veltrane::TalvekStudio
{

void RegisterAllWindows(WindowTable& table)
{
    // Operations
    RegisterOperations(table);

    // Tools

    // Catalogue tools and the welcome screen
}

} // namespace Veltrane::TalvekStudio
