#pragma once

#include "Widgets/handlers/ToolCreation.h"
#include "framework/RequestHandler.h"

#include <wx/dialog.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

class ControlPanel;

class IToolDialog
{
public:
    virtual ~IToolDialog() = default;

    /// Builds the dialog from the handler's descriptor, once. False for no handler. Throws `VeraZizoviException`.
    virtual bool SetHandler(std::unique_ptr<IToolHandler> handler) = 0;
};

/// The modeless window of a tool of the catalogue: a panel, or a notebook of panels, above the tool's operations. It
/// owns the handler, the results view and the selection dialogs.
class SinglePanelDialog : public wxDialog, public IToolDialog, public IObserver, public RequestHandler
{
public:
    /// Makes the temporary tool of a threshold dialog.
    using PreviewFactory = std::function<std::unique_ptr<IToolHandler>(const std::string& name, ValueKind threshold)>;

    explicit SinglePanelDialog(const std::string& title, PreviewFactory createPreview = CreateThresholdPreview);
    ~SinglePanelDialog() override;

    bool SetHandler(std::unique_ptr<IToolHandler> handler) override;
    IToolHandler* GetHandler() const { return m_handler.get(); }
    bool Destroy() override;

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;
    int HandleRequest(RequestKind kind, const std::string& name = {}, const std::string& key = {}) override;

private:
    ControlPanel* CreatePanel(wxWindow* parent, const CategoryDesc& category);
    wxWindow* CreateNotebook(const ToolDesc& tool);
    void RefreshStates();
    void FitToContents();

    void ShowSubWindow(const std::string& name, const PropertyKey& key);
    wxDialog* CreateSubWindow(const std::string& name, const PropertyKey& key);
    void CloseSubWindow(const std::string& name);
    void UpdateSelectionDialogDisplayed();

    PreviewFactory m_createPreview;
    std::unique_ptr<IToolHandler> m_handler;
    std::vector<ControlPanel*> m_panels;
    std::map<std::string, wxDialog*> m_subWindows; ///< the open ones, by the names of their requests
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
