#include "documents/Documents.h"

#include "documents/PkvKrnlDoc.h"
#include "documents/kernel/PkvKrnlView.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

void RegisterDocuments(WindowTable& table)
{
    table.startUpSteps.push_back(
        [] { theApp().Documents().AddDocTemplate<PkvKrnlDoc, PkvKrnlView>(TemplateKind::Kernel); });
}

} // namespace Veltrane::TalvekStudio
