#include "AllWindows.h"

#include "Widgets/dialogs/ToolDialogs.h"
#include "Widgets/welcome/WelcomeScreenDialog.h"
#include "operations/Operations.h"
#include "tools/gauging/GaugingTools.h"

namespace Veltrane::TalvekStudio
{

void RegisterAllWindows(WindowTable& table)
{
    // Operations
    RegisterOperations(table);

    // Tools
    RegisterGaugingTools(table);

    // Catalogue tools and the welcome screen
    AbxVeraZizovi::Widgets::RegisterToolDialogs(table);
    AbxVeraZizovi::Widgets::RegisterWelcomeScreen(table);
}

} // namespace Veltrane::TalvekStudio
