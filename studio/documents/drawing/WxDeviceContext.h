#pragma once

#include "core/drawing/DeviceContext.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

class wxDC;

namespace Veltrane::AbxVeraZizovi
{

wxColour ToWxColour(Ambrix::ERGBColor color);
wxPen ToWxPen(const Ambrix::Pen& pen);

/// The library's drawing surface over any wxDC, in its logical coordinates. While it exists, shapes on that wxDC are
/// drawn without anti-aliasing. Each primitive selects its own pen, brush or font there, and leaves them selected.
class WxDeviceContext final : public Ambrix::DeviceContext
{
public:
    explicit WxDeviceContext(wxDC& dc);
    ~WxDeviceContext() override;
    WxDeviceContext(const WxDeviceContext&) = delete;
    WxDeviceContext& operator=(const WxDeviceContext&) = delete;

    wxDC& GetDC() const { return m_dc; }

    /// In place of the system's font.
    void SetFont(const wxFont& font) { m_font = font; }

    /// Has the brush paint backward diagonals only.
    void SetHatching(bool hatching) { m_hatching = hatching; }

    Ambrix::DeviceRect GetClipBox() const override;
    void Lines(std::span<const Ambrix::DeviceSegment> segments) override;
    void Polyline(std::span<const Ambrix::DevicePoint> points) override;
    void Polygon(std::span<const Ambrix::DevicePoint> points) override;
    void Rectangle(Ambrix::DeviceRect box) override;
    void Ellipse(Ambrix::DeviceRect box) override;
    void Pixel(Ambrix::DevicePoint point, Ambrix::ERGBColor color, double opacity) override;
    void Text(const std::string& line, Ambrix::DevicePoint topLeft) override;
    Ambrix::DeviceSize GetTextExtent(const std::string& line) const override;
    void Blit(Ambrix::DeviceRect target, std::span<const Ambrix::EC24A> pixels, bool blend) override;

private:
    /// Both return false when there is nothing to draw with.
    bool UsePen();
    bool UseBrush();

    /// The clip box with room for the pen around it.
    wxRect Reach() const;

    wxDC& m_dc;
    wxFont m_font;
    bool m_hatching = false;
    bool m_wasSmooth = false;
};

} // namespace Veltrane::AbxVeraZizovi
