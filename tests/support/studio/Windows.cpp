#include "support/studio/Windows.h"

#include "platform/Text.h"
#include "shell/PictrelWXApp.h"

#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Veltrane::Testing
{

using TalvekStudio::FromWx;
using TalvekStudio::ToWx;

namespace
{

constexpr int kMaxEventsPerPump = 2000;

void FailOnAssertion(const wxString& file, int line, const wxString&, const wxString& condition, const wxString& text)
{
    ADD_FAILURE() << "Toolkit assertion at " << file << ':' << line << ": " << condition << ": " << text;
}

/// Writes the toolkit's messages as before, and fails the running test on a warning or an error, which the program
/// would have shown the user, and on a debug message, which tells of a misuse ("lost focus even though it didn't have
/// it").
class FailingLog : public wxLogStderr
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override
    {
        if (level <= wxLOG_Warning || level == wxLOG_Debug)
            ADD_FAILURE() << "Toolkit message: " << text.utf8_string();
        wxLogStderr::DoLogRecord(level, text, info);
    }
};

std::vector<std::string> g_toleratedMessages;

/// GTK's warnings and failed checks: a size below a control's minimum, an event for a window that is not realized...
GLogWriterOutput FailOnGtkWarning(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
    {
        gchar* text = g_log_writer_format_fields(level, fields, count, FALSE);
        const std::string_view message(text);
        if (std::none_of(g_toleratedMessages.begin(), g_toleratedMessages.end(),
                         [&](const std::string& tolerated) { return message.find(tolerated) != message.npos; }))
            ADD_FAILURE() << "Toolkit message:" << text;
        g_free(text);
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

constexpr char kOnScreenKey[] = "ambrix-on-screen";
constexpr int kMaxWaitForWindowManager = 10000; ///< In milliseconds.

gboolean NoteOnScreen(GSignalInvocationHint*, guint, const GValue* arguments, gpointer onScreen)
{
    g_object_set_data(G_OBJECT(g_value_get_object(arguments)), kOnScreenKey, onScreen);
    return TRUE;
}

void WatchWindowManager()
{
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, NoteOnScreen, GINT_TO_POINTER(1),
                               nullptr);
    g_signal_add_emission_hook(g_signal_lookup("hide", GTK_TYPE_WIDGET), 0, NoteOnScreen, nullptr, nullptr);
}

/// Whether a window was shown that the window manager has still to put up. Hidden in that state, as no user could, it
/// would count as shown again when the news arrives.
bool IsWindowOnItsWay()
{
    return std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* window) {
        GtkWidget* widget = window->GetHandle();
        return widget && window->IsShown() && !g_object_get_data(G_OBJECT(widget), kOnScreenKey);
    });
}

void HandleWaitingEvents()
{
    wxTheApp->ProcessPendingEvents();
    for (int count = 0; count < kMaxEventsPerPump && gtk_events_pending(); ++count)
        gtk_main_iteration_do(FALSE);
    wxTheApp->ProcessIdle();
}

/// The toolkit with an event loop that counts as running.
class Toolkit
{
public:
    Toolkit()
    {
        wxSetAssertHandler(FailOnAssertion);
        g_log_set_writer_func(FailOnGtkWarning, nullptr, nullptr);
        if (!TalvekStudio::StartWxWidgets("AmbrixEval"))
            throw std::runtime_error("Window tests need a display: run them through tests/support/with-display.sh");
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the toolkit owns its log target
        delete wxLog::SetActiveTarget(new FailingLog);
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
        WatchWindowManager();
        m_loop = std::make_unique<wxEventLoop>();
        wxEventLoopBase::SetActive(m_loop.get());
    }

private:
    std::unique_ptr<wxEventLoop> m_loop;
};

bool IsStatic(wxWindow* window)
{
    return dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxStaticBox*>(window);
}

bool Answers(wxWindow& window, const wxString& label)
{
    const auto* control = dynamic_cast<wxControl*>(&window);
    const bool labelled = control && !dynamic_cast<wxTextEntry*>(&window) && control->GetLabelText() == label;
    return labelled || window.GetName() == label || window.GetToolTipText() == label;
}

void Collect(wxWindow& window, std::vector<wxWindow*>& all)
{
    all.push_back(&window);
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            Collect(*child, all);
}

/// A window and all below it, those that show first.
std::vector<wxWindow*> Family(wxWindow& root)
{
    std::vector<wxWindow*> all;
    Collect(root, all);
    std::stable_partition(all.begin(), all.end(), [](wxWindow* window) { return window->IsShownOnScreen(); });
    return all;
}

/// The windows that a label finds, the most direct first: its bearers, what lies within them, what follows a text.
std::vector<wxWindow*> Candidates(wxWindow& root, const wxString& label)
{
    std::vector<wxWindow*> bearers = Family(root);
    std::erase_if(bearers, [&](wxWindow* window) { return !Answers(*window, label); });
    std::stable_partition(bearers.begin(), bearers.end(), std::not_fn(IsStatic));

    std::vector<wxWindow*> found = bearers;
    for (wxWindow* bearer : bearers)
        Collect(*bearer, found);
    for (wxWindow* bearer : bearers)
        if (IsStatic(bearer) && bearer->GetNextSibling())
            Collect(*bearer->GetNextSibling(), found);
    std::stable_partition(found.begin(), found.end(), [](wxWindow* window) { return window->IsShownOnScreen(); });
    return found;
}

template <class... Controls>
wxWindow& FindAny(wxWindow& root, const std::string& label)
{
    wxWindow* found =
        FindControl(root, label, [](wxWindow* window) { return (dynamic_cast<Controls*>(window) || ...); });
    return found ? *found : throw std::runtime_error("No such control: " + label);
}

template <class... Controls>
wxWindow& Usable(wxWindow& root, const std::string& label)
{
    wxWindow& control = FindAny<Controls...>(root, label);
    if (!control.IsEnabled() || !control.IsShownOnScreen())
        throw std::runtime_error("The control is disabled or hidden: " + label);
    return control;
}

bool Send(wxWindow& window, wxEvent& event)
{
    event.SetId(window.GetId());
    event.SetEventObject(&window);
    return window.HandleWindowEvent(event);
}

void SendCommand(wxWindow& window, wxEventType type, int value = 0, const wxString& text = {})
{
    wxCommandEvent event(type);
    event.SetInt(value);
    event.SetString(text);
    Send(window, event);
}

void SetModifiers(wxKeyboardState& state, int modifiers)
{
    state.SetControlDown(modifiers & wxMOD_CONTROL);
    state.SetShiftDown(modifiers & wxMOD_SHIFT);
    state.SetAltDown(modifiers & wxMOD_ALT);
}

wxString Trimmed(wxString text)
{
    return text.Trim().Trim(false);
}

void CountFrame(GdkFrameClock*, gpointer frames)
{
    ++*static_cast<int*>(frames);
}

/// Handles events until every top-level window on the screen has painted what it had to. GTK paints at the ticks of a
/// window's frame clock, which a busy machine delays: a paint phase asked for now comes after all that waits.
void WaitForPaint()
{
    struct Clock
    {
        GdkFrameClock* clock;
        gulong handler;
        int frames = 0;
    };
    std::vector<std::unique_ptr<Clock>> clocks;
    for (wxWindow* window : wxTopLevelWindows)
    {
        GtkWidget* widget = window->GetHandle();
        if (!window->IsShown() || !WaitUntil([&] { return gtk_widget_get_mapped(widget); }))
            continue;
        auto clock = std::make_unique<Clock>(Clock{gdk_window_get_frame_clock(gtk_widget_get_window(widget)), 0});
        clock->handler = g_signal_connect(clock->clock, "after-paint", G_CALLBACK(CountFrame), &clock->frames);
        gdk_frame_clock_request_phase(clock->clock, GDK_FRAME_CLOCK_PHASE_PAINT);
        clocks.push_back(std::move(clock));
    }
    const bool painted = WaitUntil(
        [&] { return std::all_of(clocks.begin(), clocks.end(), [](const auto& clock) { return clock->frames > 0; }); });
    for (const auto& clock : clocks)
        g_signal_handler_disconnect(clock->clock, clock->handler);
    EXPECT_TRUE(painted) << "A window did not paint";
}

wxImage Grab(const wxRect& area)
{
    // A window that has just been shown waits for the window manager, and a paint may ask for another.
    for (int round = 0; round < 3; ++round)
        WaitForPaint();
    gdk_display_sync(gdk_display_get_default());
    return wxBitmap(gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width, area.height))
        .ConvertToImage();
}

} // namespace

void StartToolkit()
{
    static const Toolkit* const toolkit = new Toolkit; // lasts as long as the process
    static_cast<void>(toolkit);
}

void Pump()
{
    HandleWaitingEvents();
    for (int waited = 0; waited < kMaxWaitForWindowManager && IsWindowOnItsWay(); ++waited)
    {
        wxMilliSleep(1);
        HandleWaitingEvents();
    }
    HandleWaitingEvents(); // what the idle handlers have caused
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (Pump(); !condition(); Pump())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        wxMilliSleep(5);
    }
    return true;
}

wxSize DisplayedSize(wxTopLevelWindow& window)
{
    // GDK asks the server for a native window's geometry, rather than answering from what it last heard.
    GdkWindow* shown = gtk_widget_get_window(window.GetHandle());
    int x = 0, y = 0, width = 0, height = 0;
    if (shown)
        gdk_window_get_geometry(shown, &x, &y, &width, &height);
    return {width, height};
}

bool WaitForDisplayedSize(wxTopLevelWindow& window, const std::function<bool(wxSize)>& condition, int milliseconds)
{
    if (!WaitUntil([&] { return condition(DisplayedSize(window)); }, milliseconds))
        return false;
    // The server has sent the size events before it answers.
    gdk_display_sync(gdk_display_get_default());
    Pump();
    return true;
}

wxWindow* FindControl(wxWindow& root, const std::string& label, const std::function<bool(wxWindow*)>& accepts)
{
    const std::string separator = " > ";
    for (wxWindow* window : label.empty() ? Family(root) : Candidates(root, ToWx(label)))
        if (accepts(window))
            return window;
    if (const size_t split = label.find(separator); split != std::string::npos)
        for (wxWindow* scope : Candidates(root, ToWx(label.substr(0, split))))
            if (wxWindow* window = FindControl(*scope, label.substr(split + separator.size()), accepts))
                return window;
    return nullptr;
}

wxWindow* FindTopLevel(const std::string& title)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && FromWx(window->GetLabel()) == title)
            return window;
    return nullptr;
}

void Click(wxWindow& root, const std::string& label)
{
    wxWindow& control = Usable<wxAnyButton, wxRadioButton, wxCheckBox>(root, label);
    // GTK's own click sets the state and sends the event, exactly as for the mouse.
    GtkWidget* widget = control.GetHandle();
    if (GTK_IS_BUTTON(widget))
        gtk_button_clicked(GTK_BUTTON(widget));
    else
        SendCommand(control, wxEVT_BUTTON);
    Pump();
}

void SetCheck(wxWindow& root, const std::string& label, bool checked)
{
    if (auto& box = Find<wxCheckBox>(root, label); box.GetValue() != checked)
        Click(box, {});
}

void Type(wxWindow& root, const std::string& label, const std::string& text)
{
    wxWindow& control = Usable<wxTextEntry>(root, label);
    auto& edit = dynamic_cast<wxTextEntry&>(control);
    if (!edit.IsEditable())
        throw std::runtime_error("The edit is read-only: " + label);
    edit.ChangeValue(ToWx(text));
    if (auto* textControl = dynamic_cast<wxTextCtrl*>(&control))
        textControl->MarkDirty();
    SendCommand(control, wxEVT_TEXT, 0, ToWx(text));
    Pump();
}

void Enter(wxWindow& root, const std::string& label, const std::string& text)
{
    Type(root, label, text);
    PressKey(FindAny<wxTextEntry>(root, label), WXK_RETURN);
}

void Choose(wxWindow& root, const std::string& label, const std::string& item)
{
    wxWindow& control = Usable<wxItemContainerImmutable>(root, label);
    auto& list = dynamic_cast<wxItemContainerImmutable&>(control);
    const std::vector<std::string> items = ItemsOf(control, {});
    const auto found = std::ranges::find(items, FromWx(Trimmed(ToWx(item))));
    if (found == items.end())
        throw std::runtime_error("No item \"" + item + "\" in " + label);

    const int index = static_cast<int>(found - items.begin());
    list.SetSelection(index);
    const wxEventType type = dynamic_cast<wxComboBox*>(&control)   ? wxEVT_COMBOBOX
                             : dynamic_cast<wxListBox*>(&control)  ? wxEVT_LISTBOX
                             : dynamic_cast<wxRadioBox*>(&control) ? wxEVT_RADIOBOX
                                                                   : wxEVT_CHOICE;
    SendCommand(control, type, index, list.GetString(index));
    Pump();
}

std::vector<std::string> ItemsOf(wxWindow& root, const std::string& label)
{
    std::vector<std::string> items;
    for (const wxString& item : Find<wxItemContainerImmutable>(root, label).GetStrings())
        items.push_back(FromWx(Trimmed(item)));
    return items;
}

void Slide(wxWindow& root, const std::string& label, int position)
{
    auto& slider = dynamic_cast<wxSlider&>(Usable<wxSlider>(root, label));
    slider.SetValue(position);
    for (const wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
    {
        wxScrollEvent event(type, 0, slider.GetValue());
        Send(slider, event);
    }
    SendCommand(slider, wxEVT_SLIDER, slider.GetValue());
    Pump();
}

void Spin(wxWindow& root, const std::string& label, int steps)
{
    wxWindow& spin = Usable<wxSpinButton, wxSpinCtrl, wxSpinCtrlDouble>(root, label);
    for (int step = 0; step < std::abs(steps); ++step)
        gtk_spin_button_spin(GTK_SPIN_BUTTON(spin.GetHandle()),
                             steps > 0 ? GTK_SPIN_STEP_FORWARD : GTK_SPIN_STEP_BACKWARD, 0);
    Pump();
}

void SelectPage(wxWindow& root, const std::string& title)
{
    for (wxWindow* window : Family(root))
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
            for (size_t page = 0; page < book->GetPageCount(); ++page)
                if (FromWx(book->GetPageText(page)) == title)
                {
                    book->SetSelection(page);
                    return Pump();
                }
    throw std::runtime_error("No such page: " + title);
}

std::string TextOf(wxWindow& root, const std::string& label)
{
    const auto showsValue = [&](wxWindow* window) {
        const bool isValueText =
            dynamic_cast<wxStaticText*>(window) && FromWx(dynamic_cast<wxStaticText*>(window)->GetLabelText()) != label;
        return isValueText || dynamic_cast<wxTextEntry*>(window) || dynamic_cast<wxItemContainerImmutable*>(window);
    };
    wxWindow* control = FindControl(root, label, showsValue);
    if (const auto* edit = dynamic_cast<wxTextEntry*>(control))
        return FromWx(edit->GetValue());
    if (const auto* list = dynamic_cast<wxItemContainerImmutable*>(control))
        return FromWx(Trimmed(list->GetStringSelection()));
    return FromWx(Find<wxControl>(control ? *control : root, control ? "" : label).GetLabelText());
}

bool IsEnabled(wxWindow& root, const std::string& label)
{
    return Find(root, label).IsEnabled();
}

void PressKey(wxWindow& window, int keyCode, int modifiers)
{
    bool taken = false;
    for (const wxEventType type : {wxEVT_CHAR_HOOK, wxEVT_KEY_DOWN, wxEVT_CHAR})
    {
        wxKeyEvent event(type);
        event.m_keyCode = keyCode;
        event.m_uniChar = keyCode < WXK_START ? keyCode : 0;
        SetModifiers(event, modifiers);
        taken = taken || (Send(window, event) && !event.IsNextEventAllowed());
    }
    if (!taken && keyCode == WXK_RETURN && dynamic_cast<wxTextEntry*>(&window) && window.HasFlag(wxTE_PROCESS_ENTER))
        SendCommand(window, wxEVT_TEXT_ENTER);
    Pump();
}

void TypeThroughDisplay(wxTopLevelWindow& topLevel, const std::string& keys)
{
    const auto window = std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(topLevel.GetHandle())));
    // The window manager may ask the program to take the keyboard, so the program runs while it is activated.
    auto activation = std::async(std::launch::async, [&window] {
        return std::system(("timeout 20 xdotool windowactivate --sync " + window + " >/dev/null 2>&1").c_str());
    });
    const auto done = [&] { return activation.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (!WaitUntil([&] { return done() && topLevel.IsActive(); }) || activation.get() != 0)
        throw std::runtime_error("The window did not get the keyboard: " + FromWx(topLevel.GetLabel()));
    if (std::system(("xdotool key --delay 0 " + keys).c_str()) != 0)
        throw std::runtime_error("The keys could not be typed: " + keys);
}

void CloseAsTheWindowManagerDoes(wxTopLevelWindow& window)
{
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window.GetHandle())));
    event->any.send_event = TRUE;
    gdk_event_put(event);
    gdk_event_free(event);
}

ToleratedToolkitMessagesPelk::ToleratedToolkitMessagesPelk(std::vector<std::string> messages)
    : m_before(std::exchange(g_toleratedMessages, std::move(messages)))
{
}

ToleratedToolkitMessagesPelk::~ToleratedToolkitMessagesPelk()
{
    g_toleratedMessages = std::move(m_before);
}

std::vector<std::string> DestroyedWindowMessages()
{
    return {"unexpectedly destroyed", "invalid (NULL) pointer instance", "has no handler with id",
            "g_signal_handler_disconnect", "gdk_frame_clock_end_updating"};
}

void DestroyAsTheWindowSystemMay(wxTopLevelWindow& window)
{
    const auto id = std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(window.GetHandle())));
    if (std::system(("xdotool windowclose " + id).c_str()) != 0)
        throw std::runtime_error("The window could not be destroyed: " + FromWx(window.GetLabel()));
}

namespace
{

/// Whether the loop of a shown dialog was told to end: wxWidgets' own, or GTK's for a message box.
class EndWatch
{
public:
    explicit EndWatch(wxDialog& dialog) : m_dialog(dialog), m_wxLoop(dialog.IsModal())
    {
        if (!m_wxLoop && GTK_IS_DIALOG(dialog.GetHandle()))
            g_signal_connect(dialog.GetHandle(), "response",
                             G_CALLBACK(+[](GtkDialog*, gint, gpointer ended) { *static_cast<bool*>(ended) = true; }),
                             &m_responded);
    }

    bool Ended() const { return m_wxLoop ? !m_dialog.IsModal() : m_responded; }

    /// Ends a dialog that the studio left open, so that the test can go on and fail.
    void End()
    {
        if (m_wxLoop)
            m_dialog.EndModal(wxID_CANCEL);
        else
            gtk_dialog_response(GTK_DIALOG(m_dialog.GetHandle()), GTK_RESPONSE_CANCEL);
    }

private:
    wxDialog& m_dialog;
    bool m_wxLoop;
    bool m_responded = false;
};

} // namespace

void DestroyUnderDialog(wxDialog& dialog, wxTopLevelWindow& owner, const std::string& keys)
{
    EndWatch watch(dialog);
    GtkWidget* ownerWidget = owner.GetHandle();
    DestroyAsTheWindowSystemMay(owner);
    EXPECT_TRUE(WaitUntil([&] { return !gtk_widget_get_realized(ownerWidget); }));
    if (!keys.empty() && !watch.Ended())
    {
        // The keys go to the dialog, where a user would press them.
        const auto id = std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(dialog.GetHandle())));
        EXPECT_EQ(
            std::system(
                ("xdotool windowactivate --sync " + id + " >/dev/null 2>&1; xdotool key --delay 0 " + keys).c_str()),
            0);
    }
    if (!WaitUntil([&] { return watch.Ended(); }, 10000))
    {
        ADD_FAILURE() << "The dialog stayed open over a window that is gone";
        watch.End();
    }
}

ForeignWait PopUpMenuWait(wxMenu& menu)
{
    return {[&menu] { return menu.m_menu && gtk_widget_get_mapped(menu.m_menu); },
            [&menu] { gtk_menu_popdown(GTK_MENU(menu.m_menu)); }};
}

namespace
{

GtkWidget* ShownPrintDialog()
{
    GtkWidget* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node; node = node->next)
        if (g_str_equal(G_OBJECT_TYPE_NAME(node->data), "GtkPrintUnixDialog") &&
            gtk_widget_get_mapped(GTK_WIDGET(node->data)))
            shown = GTK_WIDGET(node->data);
    g_list_free(windows);
    return shown;
}

} // namespace

ForeignWait PrintDialogWait()
{
    // GTK takes the dialog down only once its loop has returned, after the test's own step: its answer is the end.
    struct Watch
    {
        GtkWidget* dialog = nullptr;
        bool answered = false;
    };
    auto watch = std::make_shared<Watch>();
    return {[watch] {
                if (!watch->dialog && (watch->dialog = ShownPrintDialog()))
                    g_signal_connect(watch->dialog, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer answered) {
                                         *static_cast<bool*>(answered) = true;
                                     }),
                                     &watch->answered);
                return watch->dialog && !watch->answered;
            },
            [watch] { gtk_dialog_response(GTK_DIALOG(watch->dialog), GTK_RESPONSE_CANCEL); }};
}

bool DestroyUnderWait(const ForeignWait& wait, wxTopLevelWindow& owner, const std::string& keys)
{
    if (!WaitUntil(wait.shown))
    {
        ADD_FAILURE() << "The wait never showed";
        return false;
    }
    GtkWidget* ownerWidget = owner.GetHandle();
    DestroyAsTheWindowSystemMay(owner);
    EXPECT_TRUE(WaitUntil([&] { return !gtk_widget_get_realized(ownerWidget); }));
    if (!keys.empty() && wait.shown())
        EXPECT_EQ(std::system(("xdotool key --delay 0 " + keys).c_str()), 0);
    if (WaitUntil([&] { return !wait.shown(); }, 10000))
        return true;
    ADD_FAILURE() << "The wait stayed open over a window that is gone";
    wait.end();
    return false;
}

bool IsHandlingKey()
{
    GdkEvent* event = gtk_get_current_event();
    const bool key = event && (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE);
    if (event)
        gdk_event_free(event);
    return key;
}

void SendMouse(wxWindow& window, wxEventType type, wxPoint position, int modifiers, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetPosition(position);
    event.SetLeftDown(leftDown || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    event.SetRightDown(type == wxEVT_RIGHT_DOWN);
    SetModifiers(event, modifiers);
    Send(window, event);
    // While the mouse is captured the real pointer, wherever it rests, would join in the drag.
    if (!wxWindow::GetCapture())
        Pump();
}

void ClickAt(wxWindow& window, wxPoint position, int modifiers)
{
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        SendMouse(window, type, position, modifiers);
}

void Drag(wxWindow& window, wxPoint from, wxPoint to, int modifiers)
{
    const wxPoint end = window.ClientToScreen(to); // the drag may move the window
    SendMouse(window, wxEVT_MOTION, from, modifiers);
    SendMouse(window, wxEVT_LEFT_DOWN, from, modifiers);
    SendMouse(window, wxEVT_MOTION, to, modifiers, true);
    SendMouse(window, wxEVT_LEFT_UP, window.ScreenToClient(end), modifiers);
}

void RightClickAt(wxWindow& window, wxPoint position)
{
    SendMouse(window, wxEVT_MOTION, position);
    SendMouse(window, wxEVT_RIGHT_DOWN, position);
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, 0, window.ClientToScreen(position));
    Send(window, event);
    SendMouse(window, wxEVT_RIGHT_UP, position);
}

wxImage Screenshot(wxWindow& window)
{
    const wxImage screen = Grab(wxRect(wxGetDisplaySize()));
    const wxRect area(window.ClientToScreen({0, 0}), window.GetClientSize());
    return screen.GetSubImage(area.Intersect(wxRect(screen.GetSize())));
}

WithAnimations::WithAnimations()
{
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, nullptr);
}

WithAnimations::~WithAnimations()
{
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
}

void TellOfStaleSize(wxTopLevelWindow& window, wxSize clientSize)
{
    const wxSize asked = window.GetClientSize();
    for (const wxSize size : {clientSize, asked})
    {
        GtkAllocation allocation{0, 0, size.x, size.y};
        gtk_widget_size_allocate(window.GetHandle(), &allocation);
        Pump();
    }
}

void SaveScreenshot(const std::string& name)
{
    if (const char* folder = std::getenv("AMBRIX_SCREENSHOTS"))
        Grab(wxRect(wxGetDisplaySize())).SaveFile(ToWx(std::string(folder) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
}

std::vector<std::string> HiddenTabs(wxWindow& window)
{
    // GTK keeps the tabs that do not fit on the row, and takes them out of view.
    std::vector<std::string> hidden;
    const auto* book = dynamic_cast<wxNotebook*>(&window);
    if (!book)
        return hidden;
    GtkNotebook* tabs = GTK_NOTEBOOK(book->GetHandle());
    for (int page = 0; page < gtk_notebook_get_n_pages(tabs); ++page)
    {
        GtkWidget* label = gtk_notebook_get_tab_label(tabs, gtk_notebook_get_nth_page(tabs, page));
        if (!gtk_widget_get_child_visible(label) || !gtk_widget_get_mapped(label))
            hidden.push_back(FromWx(book->GetPageText(page)));
    }
    return hidden;
}

int ButtonFrameWidth()
{
    GtkWidget* button = gtk_button_new_with_label("...");
    g_object_ref_sink(button);
    GtkStyleContext* style = gtk_widget_get_style_context(button);
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, GTK_STATE_FLAG_NORMAL, &padding);
    gtk_style_context_get_border(style, GTK_STATE_FLAG_NORMAL, &border);
    g_object_unref(button);
    return padding.left + padding.right + border.left + border.right;
}

} // namespace Veltrane::Testing
