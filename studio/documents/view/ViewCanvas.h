#pragma once

#include "documents/drawing/DCAdapters.h"
#include "documents/view/ViewGeometry.h"

namespace Veltrane::TalvekStudio
{

/// The pens of the image view's overlays.
namespace ViewPens
{

inline constexpr Ambrix::Pen kBlack{{0, 0, 0}}, kGray{{128, 128, 128}}, kWhite{{255, 255, 255}};
inline constexpr Ambrix::Pen kYellow{{255, 255, 0}}, kMagenta{{255, 0, 255}}, kCyan{{0, 255, 255}};
inline constexpr Ambrix::Pen kRed{{255, 0, 0}}, kGreen{{0, 255, 0}}, kBlue{{0, 0, 255}};

constexpr Ambrix::Pen Wide(Ambrix::Pen pen, int width = 2)
{
    return {pen.color, width, pen.style};
}

constexpr Ambrix::Pen Dotted(Ambrix::Pen pen)
{
    return {pen.color, pen.width, Ambrix::PenStyle::Dotted};
}

/// Twelve colours, repeating, that tell ROIs or objects apart.
Ambrix::Pen RoiPalette(unsigned index);

} // namespace ViewPens

/// What one overlay draws on, in client coordinates. It starts with a black pen and a white brush, and nothing that is
/// selected on it needs to be restored. An object of the library draws itself like this:
///
///     canvas.SelectPen(ViewPens::kGreen);
///     code.Draw(canvas.GetDrawAdapter(), canvas.Zoom(), canvas.Zoom(), canvas.PanX(), canvas.PanY());
class ViewCanvas : public AbxVeraZizovi::HDCAdapter
{
public:
    ViewCanvas(wxDC& dc, const ViewGeometry& geometry) : HDCAdapter(dc), m_geometry(geometry) {}

    const ViewGeometry& Geometry() const { return m_geometry; }
    float Zoom() const { return m_geometry.zoom; }
    float PanX() const { return m_geometry.PanX(); }
    float PanY() const { return m_geometry.PanY(); }

    /// @name With the selected pen
    /// @{
    void DrawLine(wxPoint from, wxPoint to);

    /// A diagonal cross, 10 pixels wide.
    void DrawCross(wxPoint centre);

    /// Text in the pen's colour.
    void DrawLabel(const std::string& text, wxPoint topLeft);
    /// @}

    /// A white square of 7 x 7 pixels with a black border.
    void DrawHandle(wxPoint centre);

private:
    ViewGeometry m_geometry;
};

} // namespace Veltrane::TalvekStudio
