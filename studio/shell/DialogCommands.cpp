#include "shell/DialogCommands.h"

#include "documents/PkvImgDoc.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "settings/DocFileManager.h"
#include "shell/AboutDialog.h"
#include "shell/OptionsDialog.h"

#include <wx/frame.h>

namespace Veltrane::TalvekStudio
{

using namespace AbxVeraZizovi;

namespace
{

void OnOptions()
{
    if (!PkvOptionsDlg().DoModal())
        return;
    for (PkvImgDoc* document : ImageDocuments())
    {
        document->SetShowFullPath(theApp().State().fullPathTitles);
        document->UpdateTitle();
    }
}

void OnAbout()
{
    CAboutDlg dialog(&theApp().MainFrame().Window());
    const ModalDialogPelk shown(dialog);
}

void HandleDocumentation(StudioApp& app, Command command, Documentation document)
{
    app.Handle(
        command, [=] { OpenDocumentation(document); },
        [=] { return CommandState{.enabled = IsDocumentationAvailable(document)}; });
}

} // namespace

void HandleDialogCommands(StudioApp& app)
{
    app.Handle(Command::Options, OnOptions);
    app.Handle(Command::About, OnAbout);
    HandleDocumentation(app, Command::GettingStarted, Documentation::GettingStarted);
    HandleDocumentation(app, Command::QuickStartTutorials, Documentation::QuickStartTutorials);
    HandleDocumentation(app, Command::FunctionalGuide, Documentation::FunctionalGuide);
}

} // namespace Veltrane::TalvekStudio
