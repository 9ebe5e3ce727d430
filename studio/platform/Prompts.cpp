#include "platform/Prompts.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace Veltrane::TalvekStudio
{
namespace
{

Prompts* g_replacement = nullptr;

long StyleOf(MessageIcon icon)
{
    switch (icon)
    {
    case MessageIcon::Information: return wxICON_INFORMATION;
    case MessageIcon::Question: return wxICON_QUESTION;
    case MessageIcon::Error: return wxICON_ERROR;
    default: return wxICON_EXCLAMATION;
    }
}

long StyleOf(MessageButtons buttons)
{
    switch (buttons)
    {
    case MessageButtons::OkCancel: return wxOK | wxCANCEL;
    case MessageButtons::YesNo: return wxYES_NO;
    case MessageButtons::YesNoCancel: return wxYES_NO | wxCANCEL;
    default: return wxOK;
    }
}

long StyleOf(FileRequest::Mode mode)
{
    switch (mode)
    {
    case FileRequest::Mode::Save: return wxFD_SAVE;
    case FileRequest::Mode::OpenSeveral: return wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE;
    default: return wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    }
}

/// A box that is dismissed without a button gives its most cautious answer.
Answer AnswerOf(int result, MessageButtons buttons)
{
    if (result == wxID_OK || buttons == MessageButtons::Ok)
        return Answer::Ok;
    if (result == wxID_YES)
        return Answer::Yes;
    return result == wxID_NO || buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
}

} // namespace

Prompts& Prompts::Current()
{
    static Prompts real;
    return g_replacement ? *g_replacement : real;
}

void Prompts::Replace(Prompts* prompts)
{
    g_replacement = prompts;
}

Answer Prompts::Ask(const Message& message)
{
    wxMessageDialog dialog(message.parent, ToWx(message.text), ToWx(message.caption),
                           StyleOf(message.icon) | StyleOf(message.buttons));
    return AnswerOf(ModalDialogPelk(dialog).Result(), message.buttons);
}

FileChoice Prompts::ChooseFiles(const FileRequest& request)
{
    wxFileDialog dialog(request.parent, request.mode == FileRequest::Mode::Save ? "Save As" : "Open",
                        ToWx(request.folder), ToWx(request.fileName), ToWx(request.filter), StyleOf(request.mode));
    dialog.SetFilterIndex(request.filterIndex);
    for (const std::string& folder : request.shortcuts)
        dialog.AddShortcut(ToWx(folder));
    if (!ModalDialogPelk(dialog).Accepted())
        return {{}, request.filterIndex};

    wxArrayString paths;
    dialog.GetPaths(paths);
    FileChoice choice{{}, dialog.GetFilterIndex()};
    for (const wxString& path : paths)
        choice.paths.push_back(FromWx(path));
    return choice;
}

int Prompts::RunModal(wxDialog& dialog)
{
    return dialog.ShowModal();
}

int Prompts::ChooseFromMenu(wxWindow& window, wxMenu& menu, wxPoint position)
{
    return window.GetPopupMenuSelectionFromUser(menu, position);
}

void Prompts::Beep()
{
    wxBell();
}

Answer ShowMessage(const Message& message)
{
    return Prompts::Current().Ask(message);
}

} // namespace Veltrane::TalvekStudio

namespace Veltrane::AbxVeraZizovi
{
namespace
{

int g_openModalDialogs = 0;

} // namespace

ModalDialogPelk::Registration::Registration()
{
    ++g_openModalDialogs;
}

ModalDialogPelk::Registration::~Registration()
{
    --g_openModalDialogs;
}

ModalDialogPelk::ModalDialogPelk(wxDialog& dialog) : m_result(TalvekStudio::Prompts::Current().RunModal(dialog)) {}

bool ModalDialogPelk::Accepted() const
{
    return m_result == wxID_OK;
}

bool ModalDialogPelk::IsAnyOpen()
{
    return g_openModalDialogs > 0;
}

std::string ComposeErrorText(const std::string& message, const std::string& details)
{
    return message + "\n\nDetails:\n" + details;
}

void ShowErrorMessage(const std::string& message, const std::string& details)
{
    ShowWarningMessage(nullptr, ComposeErrorText(message, details));
}

void ShowWarningMessage(wxWindow* parent, const std::string& text)
{
    TalvekStudio::ShowMessage({.text = text, .parent = parent});
}

} // namespace Veltrane::AbxVeraZizovi
