#include "platform/StudioApp.h"

#include "platform/ScriptDocument.h"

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
