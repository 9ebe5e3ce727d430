#include "controls/ModalDialog.h"

#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace Veltrane::TalvekStudio
{

namespace
{

/// GTK's own first choice passes over everything that lies in a group box.
bool FocusFirstEdit(wxWindow& window)
{
    if (const auto* edit = dynamic_cast<wxTextCtrl*>(&window); edit && edit->IsEditable() && edit->IsEnabled())
    {
        window.SetFocus();
        return true;
    }
    for (wxWindow* child : window.GetChildren())
        if (FocusFirstEdit(*child))
            return true;
    return false;
}

} // namespace

ModalDialog::ModalDialog(const wxString& title, wxWindow* parent, long style)
    : wxDialog(parent ? parent : DefaultDialogParent(), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | style)
{
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
}

bool ModalDialog::DoModal()
{
    FocusFirstEdit(*this);
    return ModalDialogPelk(*this).Accepted();
}

void ModalDialog::SetContents(const Ui::Item& contents)
{
    using namespace Ui;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    LayOut(this, Column({Grow(contents), ButtonRow({ok, cancel})}));
    ok->SetDefault();
    CentreOnParent();
}

void ModalDialog::Accept()
{
    if (OnOK())
        EndDialog(wxID_OK);
}

} // namespace Veltrane::TalvekStudio
