#include "AllWindows.h"

#include "documents/Documents.h"

namespace Veltrane::TalvekStudio
{

void RegisterAllWindows(WindowTable& table)
{
    RegisterDocuments(table);

    // Operations

    // Tools

    // Catalogue tools and the welcome screen
}

} // namespace Veltrane::TalvekStudio
