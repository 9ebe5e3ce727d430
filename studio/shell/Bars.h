#pragma once

#include "platform/Command.h"

#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <set>

class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace Veltrane::TalvekStudio
{

/// The main toolbar, with the zoom display.
class CMainBar : public wxToolBar
{
public:
    using Id = TalvekStudio::Command; // in a control, "Command" is a function

    explicit CMainBar(wxWindow* parent);

    void CheckToolbarButton(Id command, bool checked);
    bool IsChecked(Id command) const { return m_checked.contains(command); }
    void SetZoomText(const wxString& text);

    /// Enables the buttons as the routing chain says, and takes back a toggle that no handler confirmed.
    void UpdateButtons();

private:
    void AddButton(Id command);
    void EnableToolbarButton(Id command, bool enable);

    wxTextCtrl* m_zoom = nullptr;
    std::set<Id> m_checked;
};

/// The name and the duration of the latest operation.
class CExecTimeDialogBar : public wxPanel
{
public:
    explicit CExecTimeDialogBar(wxWindow* parent);

    void ShowTime(const wxString& operation, int microseconds);

private:
    wxStaticText* m_operation;
    wxStaticText* m_time;
    wxStaticText* m_unit;
};

/// The position and the value of the pixel under the mouse.
class CColorBar : public wxPanel
{
public:
    explicit CColorBar(wxWindow* parent);

    void SetPixelPosition(int x, int y);
    void SetWorldPosition(float x, float y);
    void ClearWorldPosition();

    /// The choice of a colour system is enabled while the value is a colour.
    void SetValue(bool isColor, const wxString& text);
    void SetColorSystemValue(const wxString& text);
    int GetColorSystem() const;

    /// Shows no pixel, as before the pointer first went over an image.
    void ClearPixel();

private:
    wxStaticText* m_x;
    wxStaticText* m_y;
    wxStaticText* m_worldXLabel;
    wxStaticText* m_worldX;
    wxStaticText* m_worldYLabel;
    wxStaticText* m_worldY;
    wxStaticText* m_valueLabel;
    wxStaticText* m_value;
    wxChoice* m_colorSystem;
    wxStaticText* m_converted;
};

/// A message, the three lock keys, the date and the time.
class StudioStatusBar : public wxStatusBar
{
public:
    explicit StudioStatusBar(wxWindow* parent);

    void UpdateIndicators();

private:
    wxTimer m_clock{this};
};

} // namespace Veltrane::TalvekStudio
