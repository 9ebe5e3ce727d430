#pragma once

#include "controls/ModalDialog.h"

#include <wx/listctrl.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Lists the recent files, and opens those that the user selects as one image.
class FileListDialog : public TalvekStudio::ModalDialog
{
public:
    FileListDialog(wxWindow* parent, const wxString& title);

private:
    bool OnOK() override;
    void FitFolderColumn();

    wxListView* m_list;
    std::vector<std::string> m_paths;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
