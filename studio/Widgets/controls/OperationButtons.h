#pragma once

#include "Widgets/handlers/bases/IGenericHandler.h"
#include "framework/RequestHandler.h"
#include "framework/Text.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Runs the handler's operation of that key, and shows its failure.
class OperationButton : public wxButton
{
public:
    OperationButton(wxWindow* parent, IGenericHandler& handler, const PropertyKey& key);
};

/// Asks for the window that the key names.
class WindowButton : public wxButton, public RequestHandler
{
public:
    WindowButton(wxWindow* parent, IGenericHandler& handler, const PropertyKey& key);
};

/// A button for each operation of a page or a dialog, at the right edge. "Results" goes to `requests`.
wxSizer* CreateOperationButtons(wxWindow* parent, IGenericHandler& handler, RequestHandler& requests,
                                const StringList& operations, const std::string& qualifier);

} // namespace Veltrane::AbxVeraZizovi::Widgets
