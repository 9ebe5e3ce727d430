#include "Widgets/dialogs/ToolDialogs.h"

#include "Widgets/catalogue/ToolSet.h"
#include "Widgets/dialogs/SinglePanelDialog.h"
#include "Widgets/handlers/MorphologyHandlers.h"
#include "platform/StudioApp.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

void DeleteToolDialogs()
{
    std::vector<SinglePanelDialog*> dialogs;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<SinglePanelDialog*>(window))
            dialogs.push_back(dialog);
    for (SinglePanelDialog* dialog : dialogs)
        delete dialog;
}

} // namespace

bool OpenToolDialog(const std::string& name, const std::string& toolPath)
{
    std::unique_ptr<IToolHandler> handler = CreateToolHandler(name, toolPath);
    auto dialog = std::make_unique<SinglePanelDialog>(name);
    dialog->SetHandler(std::move(handler));
    return dialog.release()->Show();
}

void RegisterToolDialogs(TalvekStudio::WindowTable& table)
{
    table.openToolDialog = OpenToolDialog;
    table.startUpSteps.push_back([] {
        ToolHandlerBase::SetFailureDisplay([](const std::string& message) { ShowWarningMessage(nullptr, message); });
        MakeMinMaxHandler::SetImageCreator([](const std::string& name, int width, int height) {
            TalvekStudio::theApp().CreateImageDocument(name, width, height, TalvekStudio::ImageType::Gray);
        });
    });
    table.closeSteps.push_back(DeleteToolDialogs);
    table.exitSteps.push_back([] {
        ToolHandlerBase::SetFailureDisplay({});
        MakeMinMaxHandler::SetImageCreator({});
    });
    table.exitSteps.push_back(ToolSet::Release);
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
