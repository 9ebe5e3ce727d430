#pragma once

#include "Widgets/controls/ControlBase.h"
#include "framework/RequestHandler.h"

#include <wx/panel.h>
#include <wx/textctrl.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// The names under which a tool's selection dialogs are requested.
inline constexpr char kImageDialog[] = "ImageDialog";
inline constexpr char kThresholdDialog[] = "ThresholdDialog";
inline constexpr char kColorThresholdDialog[] = "ColorThresholdDialog";
inline constexpr const char* kSelectionDialogs[] = {kImageDialog, kThresholdDialog, kColorThresholdDialog};

/// Shows a value as text, beside a button that asks for the dialog in which to change it.
class TextAndButton : public wxPanel, public ControlBase, public RequestHandler
{
public:
    TextAndButton(wxWindow* parent, std::string dialogName);

    bool UpdateFromHandler() override;

private:
    void ConnectEvents() override { EnableWithProperty(this); }

    wxTextCtrl* m_text;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
