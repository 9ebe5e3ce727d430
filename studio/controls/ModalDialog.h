#pragma once

#include "controls/Layout.h"

#include <wx/dialog.h>

namespace Veltrane::TalvekStudio
{

/// A modal dialog with OK and Cancel below its contents.
class ModalDialog : public wxDialog
{
public:
    /// Shows the dialog and returns whether it ended with OK.
    bool DoModal();

protected:
    /// Without a parent the dialog belongs to the window that the user acts in, else to the main frame. The style is
    /// added to that of a plain dialog.
    explicit ModalDialog(const wxString& title, wxWindow* parent = nullptr, long style = 0);

    /// Lays out the contents above the two buttons.
    void SetContents(const Ui::Item& contents);

    /// Reads the controls after OK. Returning false keeps the dialog open.
    virtual bool OnOK() { return true; }

    /// Does what the OK button does.
    void Accept();
};

} // namespace Veltrane::TalvekStudio
