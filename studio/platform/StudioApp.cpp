#include "platform/StudioApp.h"

#include "platform/Prompts.h"
#include "platform/ScriptDocument.h"

#include <wx/thread.h>

#include <stdexcept>

namespace Veltrane::TalvekStudio
{
namespace
{

StudioApp* g_application = nullptr;

} // namespace

StudioApp::StudioApp()
{
    if (g_application)
        throw std::logic_error("The studio is already running");
    g_application = this;
    ModalDialogPelk::WatchDestroyedWindows();
}

StudioApp::~StudioApp()
{
    g_application = nullptr;
}

void StudioApp::NotifyImageChanged(Document* document)
{
    Documents().SetLastChanged(document);
    Windows().BroadcastImageChanged();
}

StudioApp& theApp()
{
    if (!g_application)
        throw std::logic_error("The studio is not running");
    // The windows and documents are the main thread's: a step on a thread of its own touches only its locals.
    if (!wxThread::IsMain())
        throw std::logic_error("The studio is touched off its main thread");
    return *g_application;
}

bool IsStudioRunning()
{
    return g_application != nullptr;
}

void MarkUnsavedChanges()
{
    if (g_application)
        g_application->State().unsavedChanges = true;
}

ScriptDocument* GetScriptDocument()
{
    const auto documents = theApp().Documents().List<ScriptDocument>(TemplateKind::Script);
    return documents.empty() ? nullptr : documents.front();
}

} // namespace Veltrane::TalvekStudio
