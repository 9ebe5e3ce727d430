#pragma once

#include "platform/Text.h"

#include <wx/gdicmn.h>

#include <functional>
#include <string>
#include <vector>

class wxDialog;
class wxMenu;
class wxPrintout;
class wxWindow;

namespace Veltrane::TalvekStudio
{

enum class Answer
{
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

enum class MessageIcon
{
    Information,
    Question,
    Warning,
    Error,
};

enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
};

struct Message
{
    std::string text;
    std::string caption = kApplicationTitle;
    MessageIcon icon = MessageIcon::Warning;
    MessageButtons buttons = MessageButtons::Ok;
    wxWindow* parent = nullptr; ///< Null for the active window.
};

struct FileRequest
{
    enum class Mode
    {
        Open,
        OpenSeveral,
        Save, ///< Neither adds an extension nor asks before overwriting.
    };

    Mode mode = Mode::Open;
    std::string filter = {}; ///< As wxFileDialog takes it.
    int filterIndex = 0;
    std::string folder = {};
    std::string fileName = {};
    std::vector<std::string> shortcuts = {}; ///< Folders to offer in the side bar.
    wxWindow* parent = nullptr;
};

struct FileChoice
{
    std::vector<std::string> paths; ///< Empty when cancelled.
    int filterIndex = 0;
};

/// The one door to everything that waits for the user. A test puts a subclass in its place.
class Prompts
{
public:
    virtual ~Prompts() = default;

    static Prompts& Current();

    /// Null brings the real prompts back. The replacement is not owned.
    static void Replace(Prompts* prompts);

    virtual Answer Ask(const Message& message);
    virtual FileChoice ChooseFiles(const FileRequest& request);

    /// Runs a dialog for ModalDialogPelk, which is what callers use.
    virtual int RunModal(wxDialog& dialog);

    /// The id of the item chosen from a pop-up menu at a client position, or wxID_NONE. The menu is given up, as a
    /// dialog is, where the display destroys the window that it belongs to.
    int ChooseFromMenu(wxWindow& window, wxMenu& menu, wxPoint position);

    /// Runs a pop-up menu for ChooseFromMenu, which is what callers use.
    virtual int RunMenu(wxWindow& window, wxMenu& menu, wxPoint position);

    virtual void Beep();
};

/// Shows a message box: ShowMessage({"Delete it ?", "Caption", MessageIcon::Question, MessageButtons::YesNo}).
Answer ShowMessage(const Message& message);

/// Prints after the print dialog, over the parent or else the window that the user acts in. The dialog ends as
/// cancelled, as any other does, where the display destroys the window that it belongs to. False where nothing printed.
bool PrintWithDialog(wxWindow* parent, wxPrintout& printout);

/// The window that a box or a dialog without a parent belongs to: the one that the user acts in, else the main frame.
/// A tool window floats above the main frame, and would hide a dialog of the main frame's, which takes every click
/// meanwhile. Null where the studio does not run.
wxWindow* DefaultDialogParent();

} // namespace Veltrane::TalvekStudio

namespace Veltrane::AbxVeraZizovi
{

/// Runs a dialog modally. While one of these lives the studio refuses to close.
///
/// The display may destroy the window that a dialog belongs to while the dialog waits, as a window manager's kill or
/// the end of a desktop login does, or the dialog's own window. The dialog then ends as cancelled, whatever the user
/// may still press, and a dialog that belongs to a window that the display destroyed does not open at all: its result
/// is wxID_CANCEL at once. A destroyed main frame takes every dialog with it. The dialogs end from the innermost out,
/// each once its loop is the one that runs.
class ModalDialogPelk
{
public:
    explicit ModalDialogPelk(wxDialog& dialog);

    int Result() const { return m_result; }

    /// Whether the dialog ended with wxID_OK.
    bool Accepted() const;

    static bool IsAnyOpen();

    /// Runs the action now where no modal dialog is open; otherwise once the last has ended, after the event that
    /// ran it. A dialog's caller waits on the stack below its loop, and may use whatever the action deletes.
    static void WhenNoneOpen(std::function<void()> action);

    /// Runs `wait`, which waits for the user in a loop of its own over a window, as a pop-up menu or the print dialog
    /// does, under the rule of the dialogs: it does not start where that window is gone, and `cancel` ends its loop
    /// where the display destroys it. False where it did not run, or its window went meanwhile.
    static bool RunOver(const wxWindow* window, const std::function<void()>& wait, std::function<void()> cancel);

    /// From now on the dialogs hear of every window that the display destroys. The studio calls it as it starts.
    static void WatchDestroyedWindows();

private:
    int m_result;
};

/// The message, an empty line, "Details:" and the details on the next line.
std::string ComposeErrorText(const std::string& message, const std::string& details);

/// Warning boxes captioned with the studio's name.
void ShowErrorMessage(const std::string& message, const std::string& details);
void ShowWarningMessage(wxWindow* parent, const std::string& text);

} // namespace Veltrane::AbxVeraZizovi

namespace Veltrane::TalvekStudio
{

using AbxVeraZizovi::ModalDialogPelk;
using AbxVeraZizovi::ShowErrorMessage;
using AbxVeraZizovi::ShowWarningMessage;

/// Reports a failure of the library, whose message is the details.
inline void ShowErrorDetails(const std::string& text, const std::string& details)
{
    ShowErrorMessage(text, details);
}

} // namespace Veltrane::TalvekStudio
