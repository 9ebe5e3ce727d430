#include "shell/controls/ModalDialog.h"

#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <wx/button.h>
#include <wx/frame.h>

namespace Veltrane::TalvekStudio
{

ModalDialog::ModalDialog(const wxString& title, wxWindow* parent)
    : wxDialog(parent || !IsStudioRunning() ? parent : &theApp().MainFrame().Window(), wxID_ANY, title)
{
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
}

bool ModalDialog::DoModal()
{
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
