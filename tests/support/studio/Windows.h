#pragma once

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Works windows as a user does. A control is found below a root by its label (without "&"), its name or its tool tip,
// or by the label of the text just before it; "Group > Width" searches within what "Group" finds. One that shows wins
// over one that does not. What a user could not do (no such control, a disabled one) throws, which fails the test.
// Every action lets the program handle its events before it returns.
namespace Veltrane::Testing
{

/// Starts the toolkit, once for all tests. From then on a toolkit assertion, and a warning, an error or a debug message
/// of GTK or wxWidgets, fails the running test.
void StartToolkit();

/// Turns the toolkit's animations on, as a user's desktop has them, until the end of the scope. The tests run without.
class WithAnimations
{
public:
    WithAnimations();
    ~WithAnimations();
    WithAnimations(const WithAnimations&) = delete;
    WithAnimations& operator=(const WithAnimations&) = delete;
};

/// Gives a top-level window an old client size and then the one that the program asked for, as the toolkit does when a
/// window manager that lags behind tells of a size from before the program's last resize, and then of the new one.
void TellOfStaleSize(wxTopLevelWindow& window, wxSize clientSize);

/// Handles the events that are waiting, until every window that was shown is on the screen.
void Pump();

/// The size of a top-level window as the display server has it. The toolkit hears of it later, and a window manager
/// that lags behind may first tell it of a size from before the program's last resize.
wxSize DisplayedSize(wxTopLevelWindow& window);

/// Handles events until the display server gives a top-level window a size that meets a condition, and then until the
/// toolkit has heard of every size before it, so that it knows the last. False when it does not within the time.
bool WaitForDisplayedSize(wxTopLevelWindow& window, const std::function<bool(wxSize)>& condition,
                          int milliseconds = 20000);

/// Handles events until a condition holds. False when it does not within the time.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 20000);

/// The first window that `accepts` takes, among those that a label finds and their children; or null.
wxWindow* FindControl(wxWindow& root, const std::string& label, const std::function<bool(wxWindow*)>& accepts);

template <class Control = wxWindow>
Control* TryFind(wxWindow& root, const std::string& label = {})
{
    return dynamic_cast<Control*>(
        FindControl(root, label, [](wxWindow* window) { return dynamic_cast<Control*>(window) != nullptr; }));
}

/// Without a label, the first control of that class.
template <class Control = wxWindow>
Control& Find(wxWindow& root, const std::string& label = {})
{
    Control* control = TryFind<Control>(root, label);
    return control ? *control : throw std::runtime_error("No such control: " + label);
}

/// The top-level window with this title that shows, or null.
wxWindow* FindTopLevel(const std::string& title);

/// Clicks a button, a radio button, a check box or a toggle button.
void Click(wxWindow& root, const std::string& label);

/// Clicks a check box unless it is in that state.
void SetCheck(wxWindow& root, const std::string& label, bool checked = true);

/// Replaces the text of an edit, as one change. Enter then also presses Enter in it.
void Type(wxWindow& root, const std::string& label, const std::string& text);
void Enter(wxWindow& root, const std::string& label, const std::string& text);

/// Picks an item of a drop-down list, a list box or a radio box. Blanks around the items' texts do not count.
void Choose(wxWindow& root, const std::string& label, const std::string& item);
std::vector<std::string> ItemsOf(wxWindow& root, const std::string& label);

void Slide(wxWindow& root, const std::string& label, int position);

/// Clicks a spin button up, or down for a negative count.
void Spin(wxWindow& root, const std::string& label, int steps);

void SelectPage(wxWindow& root, const std::string& title);

/// What an edit, a list or a text shows.
std::string TextOf(wxWindow& root, const std::string& label);

bool IsEnabled(wxWindow& root, const std::string& label);

/// Sends a key with its wxMOD_ modifiers to a window: as a hook, a key press and a character, until one is taken.
void PressKey(wxWindow& window, int keyCode, int modifiers = wxMOD_NONE);

/// Gives a top-level window the keyboard, then types keys through the display server as xdotool names them ("F10 Down
/// Return", "alt+g n"), all before the program handles any: they wait for it as a busy machine's input does.
void TypeThroughDisplay(wxTopLevelWindow& topLevel, const std::string& keys);

/// Asks for a window to close as the window manager does when the user clicks its close box: the display's event that
/// comes next, which the wait of a long step lets through with the repaints.
void CloseAsTheWindowManagerDoes(wxTopLevelWindow& window);

/// Destroys a window's window on the display, as `xdotool windowclose` does, without asking the program.
void DestroyAsTheWindowSystemMay(wxTopLevelWindow& window);

/// Destroys a window on the display under a modal dialog that shows over it, presses the keys in the dialog once the
/// program has heard of it, and waits for the dialog to end. A dialog that stays open fails the test, and is ended.
void DestroyUnderDialog(wxDialog& dialog, wxTopLevelWindow& window, const std::string& keys);

/// A wait for the user in a loop of its own, outside wxWidgets' dialogs: a pop-up menu, or the print dialog.
struct ForeignWait
{
    std::function<bool()> shown;
    std::function<void()> end; ///< As the user's cancel.
};

ForeignWait PopUpMenuWait(wxMenu& menu);
ForeignWait PrintDialogWait();

/// As DestroyUnderDialog, once the wait shows, with the keys pressed where the keyboard is. Returns whether the wait
/// ended by itself; one that stayed is ended, and fails the test.
bool DestroyUnderWait(const ForeignWait& wait, wxTopLevelWindow& window, const std::string& keys);

/// What GDK and GTK print, once and at once, of a window that the display destroyed and of its frame clock, which went
/// with it: the program cannot keep them from being printed.
std::vector<std::string> DestroyedWindowMessages();

/// Toolkit messages that contain one of these texts fail no test meanwhile, as those that the toolkit prints itself
/// when the display destroys a window of the program's.
class ToleratedToolkitMessagesPelk
{
public:
    explicit ToleratedToolkitMessagesPelk(std::vector<std::string> messages);
    ~ToleratedToolkitMessagesPelk();
    ToleratedToolkitMessagesPelk(const ToleratedToolkitMessagesPelk&) = delete;
    ToleratedToolkitMessagesPelk& operator=(const ToleratedToolkitMessagesPelk&) = delete;

private:
    std::vector<std::string> m_before;
};

/// Whether the toolkit is in the middle of handling a key, as it is within a menu entry's own handler.
bool IsHandlingKey();

/// Sends one mouse event at a client position. A motion with `leftDown` is part of a drag.
void SendMouse(wxWindow& window, wxEventType type, wxPoint position, int modifiers = wxMOD_NONE, bool leftDown = false);

/// Move there, press and release; and the same with a motion between press and release.
void ClickAt(wxWindow& window, wxPoint position, int modifiers = wxMOD_NONE);
void Drag(wxWindow& window, wxPoint from, wxPoint to, int modifiers = wxMOD_NONE);

/// The right button, followed by the context-menu event.
void RightClickAt(wxWindow& window, wxPoint position);

/// The titles of the tabs that a notebook hides behind its scroll arrows, which a user would not see. None for a window
/// that is no notebook.
std::vector<std::string> HiddenTabs(wxWindow& window);

/// The room that the theme gives a button on both sides of its label: padding and border, left and right.
int ButtonFrameWidth();

/// What the screen shows where a window's client area lies, once all painting is done.
wxImage Screenshot(wxWindow& window);

/// Saves the whole screen as NAME.png in the folder that AMBRIX_SCREENSHOTS names. Does nothing without that variable.
void SaveScreenshot(const std::string& name);

} // namespace Veltrane::Testing
