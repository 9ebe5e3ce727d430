#include "AllWindows.h"

#include "Widgets/dialogs/ToolDialogs.h"
#include "Widgets/welcome/WelcomeScreenDialog.h"
#include "operations/Operations.h"
#include "tools/codes/CodeTools.h"
#include "tools/gauging/GaugingTools.h"
#include "tools/matching/MatchingTools.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocv/PkvOCVFrame.h"

namespace Veltrane::TalvekStudio
{

void RegisterAllWindows(WindowTable& table)
{
    // Operations
    RegisterOperations(table);

    // Tools
    RegisterCodeTools(table);
    RegisterVerification(table);
    RegisterOCRTool(table);
    RegisterMatchingTools(table);
    RegisterGaugingTools(table);

    // Catalogue tools and the welcome screen
    AbxVeraZizovi::Widgets::RegisterToolDialogs(table);
    AbxVeraZizovi::Widgets::RegisterWelcomeScreen(table);
}

} // namespace Veltrane::TalvekStudio
