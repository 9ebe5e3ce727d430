#include "Widgets/welcome/FileListDialog.h"

#include "platform/StudioApp.h"

#include <algorithm>
#include <filesystem>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;

namespace
{

constexpr int kListWidth = 500;
constexpr int kListHeight = 300;
constexpr int kFileWidth = 150;
constexpr int kScrollBarRoom = 25;

} // namespace

FileListDialog::FileListDialog(wxWindow* parent, const wxString& title)
    : ModalDialog(title, parent, wxRESIZE_BORDER),
      m_list(new wxListView(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kListWidth, kListHeight))))
{
    m_list->AppendColumn(_("File"), wxLIST_FORMAT_LEFT, FromDIP(kFileWidth));
    m_list->AppendColumn(_("Folder"), wxLIST_FORMAT_LEFT, FromDIP(kListWidth - kFileWidth - kScrollBarRoom));
    for (const std::filesystem::path path : theApp().GetRecentFiles())
    {
        if (path.empty())
            break;
        const long row = m_list->InsertItem(m_list->GetItemCount(), ToWx(path.filename().string()));
        m_list->SetItem(row, 1, ToWx(path.parent_path().string()));
        m_paths.push_back(path);
    }
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { Accept(); });
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitFolderColumn();
    });
    SetContents(m_list);
}

// Folders are long: a wider window shows more of them.
void FileListDialog::FitFolderColumn()
{
    const int room = m_list->GetClientSize().x - m_list->GetColumnWidth(0);
    m_list->SetColumnWidth(1, std::max(room, FromDIP(kFileWidth)));
}

bool FileListDialog::OnOK()
{
    std::vector<std::string> selected;
    for (long row = m_list->GetFirstSelected(); row >= 0; row = m_list->GetNextSelected(row))
        selected.push_back(m_paths[row]);
    theApp().OpenImageFiles(selected);
    return true;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
