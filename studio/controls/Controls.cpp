#include "controls/Controls.h"

#include "platform/Icons.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>

#include <algorithm>
#include <memory>

namespace Veltrane::TalvekStudio
{

namespace Ui
{

namespace
{

constexpr int kEmptyChoiceWidth = 150;

template <class Control>
Control* WithHandler(Control* control, const wxEventTypeTag<wxCommandEvent>& type, Handler handler)
{
    if (handler)
        control->Bind(type, [run = std::move(handler)](wxCommandEvent&) { run(); });
    return control;
}

/// GTK gives a click on a disabled control neither to that nor to its parents. Only a gesture that captures the events
/// of the whole window sees it.
class DisabledClickWatcher
{
public:
    DisabledClickWatcher(wxWindow* control, Handler onClick)
        : m_control(control), m_onClick(std::move(onClick)),
          m_gesture(gtk_gesture_multi_press_new(wxGetTopLevelParent(control)->GetHandle()))
    {
        gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(m_gesture), GTK_PHASE_CAPTURE);
        g_signal_connect(m_gesture, "pressed", G_CALLBACK(OnPress), this);
    }
    ~DisabledClickWatcher() { g_object_unref(m_gesture); }
    DisabledClickWatcher(const DisabledClickWatcher&) = delete;
    DisabledClickWatcher& operator=(const DisabledClickWatcher&) = delete;

private:
    static void OnPress(GtkGesture*, int, double, double, DisabledClickWatcher* self)
    {
        wxWindow* control = self->m_control;
        if (!control->IsEnabled() && control->IsShownOnScreen() &&
            control->GetScreenRect().Contains(wxGetMousePosition()))
            control->CallAfter(self->m_onClick);
    }

    wxWindow* m_control;
    Handler m_onClick;
    GtkGesture* m_gesture;
};

} // namespace

void OnClickWhileDisabled(wxWindow* control, Handler onClick)
{
    // The control's handlers go with it, and this one takes the watcher along.
    control->Bind(wxEVT_DESTROY, [watcher = std::make_shared<DisabledClickWatcher>(control, std::move(onClick))](
                                     wxWindowDestroyEvent& event) { event.Skip(); });
}

wxButton* Button(wxWindow* parent, const wxString& label, Handler onClick, const wxString& tip)
{
    auto* button = WithHandler(new wxButton(parent, wxID_ANY, label), wxEVT_BUTTON, std::move(onClick));
    return tip.empty() ? button : WithTip(button, tip);
}

wxButton* SmallButton(wxWindow* parent, const wxString& label, Handler onClick, const wxString& tip)
{
    wxButton* button = Button(parent, label, std::move(onClick), tip);
    // The toolkit asks GTK for its own default width as the size request, which the theme's width would then be.
    int minimum = 0, natural = 0;
    gtk_widget_set_size_request(button->GetHandle(), -1, -1);
    gtk_widget_get_preferred_width(button->GetHandle(), &minimum, &natural);
    button->SetMinSize({natural, wxDefaultCoord});
    return button;
}

wxButton* IconButton(wxWindow* parent, std::string_view icon, const wxString& tip, Handler onClick)
{
    auto* button = new wxBitmapButton(parent, wxID_ANY, LoadIcon(icon));
    button->SetName(tip);
    return WithTip(WithHandler(button, wxEVT_BUTTON, std::move(onClick)), tip);
}

wxCheckBox* CheckBox(wxWindow* parent, const wxString& label, bool checked, Handler onToggle)
{
    auto* box = new wxCheckBox(parent, wxID_ANY, label);
    box->SetValue(checked);
    return WithHandler(box, wxEVT_CHECKBOX, std::move(onToggle));
}

wxChoice* Choice(wxWindow* parent, const std::vector<wxString>& items, int selection, Handler onPick)
{
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, std::ssize(items), items.data());
    choice->SetSelection(selection);
    choice->SetMinSize({items.empty() ? parent->FromDIP(kEmptyChoiceWidth) : choice->GetBestSize().x, wxDefaultCoord});
    return WithHandler(choice, wxEVT_CHOICE, std::move(onPick));
}

bool IsListShown(const wxChoice& choice)
{
    gboolean shown = FALSE;
    if (GtkWidget* widget = choice.GetHandle(); widget && GTK_IS_COMBO_BOX(widget))
        g_object_get(G_OBJECT(widget), "popup-shown", &shown, nullptr);
    return shown != FALSE;
}

RadioGroup::RadioGroup(wxWindow* parent, const std::vector<wxString>& labels, int selection, const Handler& onPick)
{
    for (const wxString& label : labels)
    {
        const long style = m_buttons.empty() ? wxRB_GROUP : 0;
        auto* button = new wxRadioButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style);
        m_buttons.push_back(WithHandler(button, wxEVT_RADIOBUTTON, onPick));
    }
    SetSelection(selection);
}

int RadioGroup::GetSelection() const
{
    return static_cast<int>(std::ranges::find_if(m_buttons, &wxRadioButton::GetValue) - m_buttons.begin());
}

void RadioGroup::Enable(bool enable)
{
    for (wxRadioButton* button : m_buttons)
        button->Enable(enable);
}

void RadioGroup::SetToolTips(const std::vector<wxString>& tips)
{
    for (size_t index = 0; index < tips.size(); ++index)
        m_buttons.at(index)->SetToolTip(tips[index]);
}

} // namespace Ui

bool SetObjectItems(wxItemContainer* list, const std::vector<ObjectItem>& items, const void* selected)
{
    bool same = list->GetCount() == items.size();
    for (unsigned i = 0; same && i < items.size(); ++i)
        same = list->GetString(i) == items[i].label && list->GetClientData(i) == items[i].object;
    if (!same)
    {
        list->Clear();
        for (const ObjectItem& item : items)
            list->Append(item.label, item.object);
    }

    const auto found = std::ranges::find(items, selected, &ObjectItem::object);
    const int index = found == items.end() ? wxNOT_FOUND : static_cast<int>(found - items.begin());
    if (list->GetSelection() != index)
        list->SetSelection(index);
    return !same;
}

} // namespace Veltrane::TalvekStudio
