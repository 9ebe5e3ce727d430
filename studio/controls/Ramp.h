#pragma once

#include <wx/window.h>

#include <functional>

namespace Veltrane::TalvekStudio
{

/// A strip beside a slider that shows the colour for which each position stands.
class Ramp : public wxWindow
{
public:
    /// From 0, at the left or the bottom, to 1.
    using Colors = std::function<wxColour(float position)>;

    /// It runs from black to white at first.
    Ramp(wxWindow* parent, wxOrientation direction);

    void SetColors(Colors colors);

    bool AcceptsFocus() const override { return false; }

private:
    void Paint();

    wxOrientation m_direction;
    Colors m_colors;
};

} // namespace Veltrane::TalvekStudio
