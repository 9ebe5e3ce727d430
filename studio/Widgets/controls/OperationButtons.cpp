#include "Widgets/controls/OperationButtons.h"

#include "Widgets/controls/ControlPanel.h"
#include "Widgets/controls/WindowHelpers.h"
#include "framework/VeraZizoviException.h"
#include "platform/Prompts.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

OperationButton::OperationButton(wxWindow* parent, IGenericHandler& handler, const PropertyKey& key)
    : wxButton(parent, wxID_ANY, Translate(key.Name))
{
    EnableWhen(this, [&handler, key] { return handler.IsOperationEnabled(key); });
    Bind(wxEVT_BUTTON, [this, &handler, key](wxCommandEvent&) {
        try
        {
            handler.ExecuteOperation(key);
        }
        catch (const VeraZizoviException& failure)
        {
            ShowWarningMessage(this, ComposeErrorText('"' + key.Name + "\" operation failed!", failure.what()));
        }
    });
}

WindowButton::WindowButton(wxWindow* parent, IGenericHandler& handler, const PropertyKey& key)
    : wxButton(parent, wxID_ANY, Translate(key.Name))
{
    EnableWhen(this, [&handler, key] { return handler.IsOperationEnabled(key); });
    Bind(wxEVT_BUTTON, [this, key](wxCommandEvent&) { HandleRequest(RequestKind::ShowWindow, key.Name); });
}

wxSizer* CreateOperationButtons(wxWindow* parent, IGenericHandler& handler, RequestHandler& requests,
                                const StringList& operations, const std::string& qualifier)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    const wxSizerFlags flags = wxSizerFlags().CenterVertical().Border(wxALL, parent->FromDIP(kControlBorder));
    for (const std::string& name : operations)
        if (name == kResultsWindow)
        {
            auto* button = new WindowButton(parent, handler, {name, qualifier});
            button->SetDelegate(&requests);
            row->Add(button, flags);
        }
        else
            row->Add(new OperationButton(parent, handler, {name, qualifier}), flags);
    return row;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
