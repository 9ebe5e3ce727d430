#pragma once

#include "Widgets/controls/ControlBase.h"
#include "framework/RequestHandler.h"

#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/radiobut.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

class ControlPanel;

/// Has the receivers of a control's requests stop drawing until the end of the scope.
class WindowFreezerHandler
{
public:
    explicit WindowFreezerHandler(RequestHandler& requests) : m_requests(requests)
    {
        requests.HandleRequest(RequestKind::Freeze);
    }
    WindowFreezerHandler(const WindowFreezerHandler&) = delete;
    WindowFreezerHandler& operator=(const WindowFreezerHandler&) = delete;
    ~WindowFreezerHandler() { m_requests.HandleRequest(RequestKind::Thaw); }

private:
    RequestHandler& m_requests;
};

/// Reads and writes an enumerated property by the names of its values.
class EnumControlBase : public ControlBase
{
protected:
    /// Empty for a number that is no value. Throws what the handler throws.
    std::string ReadValueName() const;
    bool WriteValueName(const std::string& name);
};

/// The values in a drop-down list, in alphabetical order.
class EnumCombo : public wxChoice, public EnumControlBase
{
public:
    explicit EnumCombo(wxWindow* parent) : wxChoice(parent, wxID_ANY) {}

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;

private:
    void ConnectEvents() override;
};

/// A selector above the page of controls that belongs to the chosen value. It has room for the largest page.
class EnumPanel : public wxPanel, public EnumControlBase, public RequestHandler
{
public:
    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;
    /// Refreshes the page; the selector stays.
    bool RefreshState() override;

protected:
    explicit EnumPanel(wxWindow* parent) : wxPanel(parent) {}

    virtual wxSizer* CreateSelector(const StringList& names) = 0;
    virtual std::string GetSelectedName() const = 0;
    virtual void SetSelectedName(const std::string& name) = 0;

private:
    void ConnectEvents() override;
    wxSizer* BuildPages(const EnumPages& pages);
    ControlPanel* SelectedPage() const;
    void ShowSelectedPage();

    std::map<std::string, ControlPanel*> m_pages;
};

class EnumChoiceBook : public EnumPanel
{
public:
    explicit EnumChoiceBook(wxWindow* parent) : EnumPanel(parent) {}

private:
    wxSizer* CreateSelector(const StringList& names) override;
    std::string GetSelectedName() const override;
    void SetSelectedName(const std::string& name) override;

    wxChoice* m_choice = nullptr;
};

class EnumRadioBook : public EnumPanel
{
public:
    explicit EnumRadioBook(wxWindow* parent) : EnumPanel(parent) {}

private:
    wxSizer* CreateSelector(const StringList& names) override;
    std::string GetSelectedName() const override { return m_selected; }
    void SetSelectedName(const std::string& name) override;

    std::map<std::string, wxRadioButton*> m_buttons;
    std::string m_selected; ///< may name no button, whereas one of a group is always checked
};

/// A list whose value selects another handler, such as a segmentation method, above the controls of that handler.
class TriggerEnumControl : public wxPanel, public EnumControlBase, public RequestHandler
{
public:
    explicit TriggerEnumControl(wxWindow* parent) : wxPanel(parent) {}

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override { return Synchronize(&IControl::UpdateFromHandler); }
    bool RefreshState() override { return Synchronize(&IControl::RefreshState); }

private:
    void ConnectEvents() override;
    bool Synchronize(bool (IControl::*update)());
    void DropSubControls();
    void RebuildSubControls();
    void AddSubControls(IGenericHandler& subHandler);

    wxChoice* m_choice = nullptr;
    wxGridBagSizer* m_grid = nullptr;
    std::vector<IControl*> m_subControls;
    std::string m_currentName; ///< of the value that the sub-controls were built for
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
