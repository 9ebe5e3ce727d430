#include "platform/Prompts.h"

#include "platform/StudioApp.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <memory>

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
    wxMessageDialog dialog(message.parent ? message.parent : DefaultDialogParent(), ToWx(message.text),
                           ToWx(message.caption), StyleOf(message.icon) | StyleOf(message.buttons));
    return AnswerOf(ModalDialogPelk(dialog).Result(), message.buttons);
}

FileChoice Prompts::ChooseFiles(const FileRequest& request)
{
    wxFileDialog dialog(request.parent ? request.parent : DefaultDialogParent(),
                        request.mode == FileRequest::Mode::Save ? "Save As" : "Open", ToWx(request.folder),
                        ToWx(request.fileName), ToWx(request.filter), StyleOf(request.mode));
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
    int chosen = wxID_NONE;
    const bool ended = AbxVeraZizovi::ModalDialogPelk::RunOver(
        &window, [&] { chosen = RunMenu(window, menu, position); },
        [&menu] {
            if (menu.m_menu)
                gtk_menu_popdown(GTK_MENU(menu.m_menu));
        });
    return ended ? chosen : wxID_NONE;
}

int Prompts::RunMenu(wxWindow& window, wxMenu& menu, wxPoint position)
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

bool PrintWithDialog(wxWindow* parent, wxPrintout& printout)
{
    wxWindow* owner = parent ? parent : DefaultDialogParent();
    wxPrinter printer;
    bool printed = false;
    // GTK runs its print dialog in a loop of its own, out of wxWidgets' reach: it is answered as the user would.
    const auto cancel = [] {
        GList* windows = gtk_window_list_toplevels();
        for (GList* node = windows; node; node = node->next)
            if (GTK_IS_DIALOG(node->data) && g_str_equal(G_OBJECT_TYPE_NAME(node->data), "GtkPrintUnixDialog"))
                gtk_dialog_response(GTK_DIALOG(node->data), GTK_RESPONSE_CANCEL);
        g_list_free(windows);
    };
    AbxVeraZizovi::ModalDialogPelk::RunOver(
        owner, [&] { printed = printer.Print(owner, &printout); }, cancel);
    return printed;
}

wxWindow* DefaultDialogParent()
{
    if (!IsStudioRunning())
        return nullptr;
    if (wxWindow* active = wxGetActiveWindow())
        if (wxWindow* top = wxGetTopLevelParent(active); top && top->IsShown() && !top->IsBeingDeleted())
            return top;
    return &theApp().MainFrame().Window();
}

} // namespace Veltrane::TalvekStudio

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using TalvekStudio::IsStudioRunning;
using TalvekStudio::theApp;

/// What a window's widget carries once the display has destroyed its window.
constexpr char kDestroyedByDisplay[] = "destroyed-by-display";

/// A dialog, or another wait for the user in a loop of its own such as a pop-up menu or the print dialog.
struct OpenDialog
{
    const wxWindow* window;       ///< The dialog itself, or the window that the wait belongs to; null for none.
    std::function<void()> cancel; ///< Ends its loop as the user's cancel would.
    bool ownerGone = false;       ///< Its window, or one that it belongs to, is gone: it ends as cancelled.
    bool cancelled = false;
};

std::vector<OpenDialog> g_openDialogs; ///< The innermost last.
std::vector<std::function<void()>> g_whenNoneOpen;

bool WasDestroyedByDisplay(const wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    return widget && g_object_get_data(G_OBJECT(widget), kDestroyedByDisplay);
}

/// Whether the display destroyed the dialog's window, or that of a window that it belongs to.
bool IsOwnerGone(const wxWindow* dialog)
{
    if (IsStudioRunning() && theApp().State().mainFrameGone)
        return true;
    for (const wxWindow* window = dialog; window; window = window->GetParent())
        if (WasDestroyedByDisplay(*window))
            return true;
    return false;
}

/// Ends the loop of a dialog, which wxWidgets runs itself or, for a message box, through GTK's own.
void EndAsCancelled(wxDialog& dialog)
{
    if (dialog.IsModal())
        dialog.EndModal(wxID_CANCEL);
    else if (GtkWidget* widget = dialog.GetHandle(); widget && GTK_IS_DIALOG(widget))
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
}

/// Only the loop that runs can end at once: an outer one ends when the loops within it have returned.
void EndInnermostIfOwnerGone()
{
    if (g_openDialogs.empty() || !g_openDialogs.back().ownerGone || g_openDialogs.back().cancelled)
        return;
    g_openDialogs.back().cancelled = true;
    g_openDialogs.back().cancel();
}

/// Sees every top-level window that the display destroys, whatever the window: the main frame, a tool window, a
/// dialog or a box. GTK emits its destroy-event for those alone.
gboolean NoteDestroyedByDisplay(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!widget || !gtk_widget_is_toplevel(widget))
        return TRUE;
    g_object_set_data(G_OBJECT(widget), kDestroyedByDisplay, GINT_TO_POINTER(1));
    if (IsStudioRunning() && theApp().MainFrame().Window().GetHandle() == widget)
        theApp().State().mainFrameGone = true;
    for (OpenDialog& open : g_openDialogs)
        open.ownerGone = open.ownerGone || IsOwnerGone(open.window);
    EndInnermostIfOwnerGone();
    return TRUE; // stays for the next
}

/// The news of a top-level window's destruction, which its widget hears once it has let go of the window.
struct DestructionNews
{
    GtkWidget* widget;
    GdkEvent* event;
};

/// Tells the widget as GTK would have: GTK destroys a widget that no handler kept.
gboolean TellOfDestruction(gpointer data)
{
    std::unique_ptr<DestructionNews> news(static_cast<DestructionNews*>(data));
    gboolean kept = FALSE;
    if (!gtk_widget_in_destruction(news->widget))
        g_signal_emit_by_name(news->widget, "destroy-event", news->event, &kept);
    if (!kept && !gtk_widget_in_destruction(news->widget))
        gtk_widget_destroy(news->widget);
    gdk_event_free(news->event);
    g_object_unref(news->widget);
    return G_SOURCE_REMOVE;
}

/// GDK drops the frame clock of the main frame's window once the display destroyed it, and with it the handlers that
/// the widget still keeps on it: a resize or a style change to come, as a menu open on its menu bar leaves them. The
/// widget would then fail to take them back when it lets go of its window. It lets go now, while the clock is there,
/// and hears of the destruction right after, as it would have.
GdkFilterReturn LetGoOfFrameClockOfDestroyedWindow(GdkXEvent* native, GdkEvent*, gpointer)
{
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type != DestroyNotify || event->xdestroywindow.event != event->xdestroywindow.window)
        return GDK_FILTER_CONTINUE;
    GdkDisplay* display = gdk_x11_lookup_xdisplay(event->xdestroywindow.display);
    GdkWindow* window = display ? gdk_x11_window_lookup_for_display(display, event->xdestroywindow.window) : nullptr;
    if (!window || gdk_window_is_destroyed(window) || gdk_window_get_window_type(window) != GDK_WINDOW_TOPLEVEL ||
        !gdk_window_get_frame_clock(window))
        return GDK_FILTER_CONTINUE;
    gpointer owner = nullptr;
    gdk_window_get_user_data(window, &owner);
    // The main frame alone, where no dialog is open over it: a dialog's own loop ends through the news, in its order.
    if (!IsStudioRunning() || !g_openDialogs.empty() || owner != theApp().MainFrame().Window().GetHandle() ||
        gtk_widget_get_window(GTK_WIDGET(owner)) != window)
        return GDK_FILTER_CONTINUE;
    auto* widget = GTK_WIDGET(g_object_ref(owner));
    GdkEvent* destroyed = gdk_event_new(GDK_DESTROY);
    destroyed->any.window = GDK_WINDOW(g_object_ref(window));
    gtk_widget_unrealize(widget);
    g_idle_add_full(G_PRIORITY_HIGH, TellOfDestruction, new DestructionNews{widget, destroyed}, nullptr);
    return GDK_FILTER_REMOVE;
}

/// Keeps GTK from destroying a dialog's widget, which wxWidgets still owns, when the display destroyed its window.
gboolean KeepWidgetOfDestroyedDialog(GtkWidget* widget, GdkEvent*, gpointer)
{
    gtk_widget_unrealize(widget);
    return TRUE;
}

/// The dialog on the stack of open ones for the lifetime of its loop.
class OpenDialogPelk
{
public:
    /// `ownWidget`, where given, is the dialog's own, which wxWidgets owns.
    OpenDialogPelk(const wxWindow* window, std::function<void()> cancel, GtkWidget* ownWidget) : m_widget(ownWidget)
    {
        g_openDialogs.push_back({window, std::move(cancel)});
        if (m_widget)
            m_handler = g_signal_connect(m_widget, "destroy-event", G_CALLBACK(KeepWidgetOfDestroyedDialog), nullptr);
    }

    ~OpenDialogPelk()
    {
        if (m_handler)
            g_signal_handler_disconnect(m_widget, m_handler);
        g_openDialogs.pop_back();
        if (!g_openDialogs.empty())
        {
            EndInnermostIfOwnerGone();
            return;
        }
        for (auto& action : std::exchange(g_whenNoneOpen, {}))
            if (wxTheApp)
                wxTheApp->CallAfter([action = std::move(action)] { ModalDialogPelk::WhenNoneOpen(action); });
    }

    OpenDialogPelk(const OpenDialogPelk&) = delete;
    OpenDialogPelk& operator=(const OpenDialogPelk&) = delete;

    bool OwnerGone() const { return g_openDialogs.back().ownerGone; }

private:
    GtkWidget* m_widget;
    gulong m_handler = 0;
};

int RunUnlessOwnerGone(wxDialog& dialog)
{
    if (IsOwnerGone(&dialog))
        return wxID_CANCEL;
    const OpenDialogPelk open(
        &dialog, [&dialog] { EndAsCancelled(dialog); }, dialog.GetHandle());
    const int result = TalvekStudio::Prompts::Current().RunModal(dialog);
    return open.OwnerGone() ? wxID_CANCEL : result;
}

} // namespace

ModalDialogPelk::ModalDialogPelk(wxDialog& dialog) : m_result(RunUnlessOwnerGone(dialog)) {}

bool ModalDialogPelk::Accepted() const
{
    return m_result == wxID_OK;
}

bool ModalDialogPelk::IsAnyOpen()
{
    return !g_openDialogs.empty();
}

bool ModalDialogPelk::RunOver(const wxWindow* window, const std::function<void()>& wait, std::function<void()> cancel)
{
    if (IsOwnerGone(window))
        return false;
    const OpenDialogPelk open(window, std::move(cancel), nullptr);
    wait();
    return !open.OwnerGone();
}

void ModalDialogPelk::WatchDestroyedWindows()
{
    static const gulong hook = g_signal_add_emission_hook(g_signal_lookup("destroy-event", GTK_TYPE_WIDGET), 0,
                                                          NoteDestroyedByDisplay, nullptr, nullptr);
    (void)hook;
    // After the filter that lets pass the errors of the windows that the display destroyed, which ours then makes.
    static const bool filtered = [] {
        if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
            gdk_window_add_filter(nullptr, LetGoOfFrameClockOfDestroyedWindow, nullptr);
        return true;
    }();
    (void)filtered;
}

void ModalDialogPelk::WhenNoneOpen(std::function<void()> action)
{
    if (g_openDialogs.empty())
        return action();
    g_whenNoneOpen.push_back(std::move(action));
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
