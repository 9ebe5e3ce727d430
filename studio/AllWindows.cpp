#include "AllWindows.h"

#include "documents/Documents.h"
#include "operations/Operations.h"

namespace Veltrane::TalvekStudio
{

void RegisterAllWindows(WindowTable& table)
{
    RegisterDocuments(table);

    // Operations
    RegisterOperations(table);

    // Tools

    // Catalogue tools and the welcome screen
}

} // namespace Veltrane::TalvekStudio
