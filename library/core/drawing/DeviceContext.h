#pragma once

#include "core/Pixels.h"
#include "core/drawing/DeviceGeometry.h"
#include "core/drawing/ERGBColor.h"

#include <span>
#include <string>

namespace Veltrane::Ambrix
{

/// How a pen draws its lines.
enum class PenStyle
{
    Solid,
    Dotted,
    Dashed,
    None ///< It draws nothing.
};

/// What lines are drawn with; the width is in display pixels.
struct Pen
{
    ERGBColor color = kBlackColor;
    int width = 1;
    PenStyle style = PenStyle::Solid;

    friend bool operator==(const Pen&, const Pen&) = default;
};

/// What shapes are filled with. A hollow brush fills nothing.
struct Brush
{
    ERGBColor color = kWhiteColor;
    bool hollow = false;

    friend bool operator==(const Brush&, const Brush&) = default;
};

/// A surface to draw on. The library has one over an image; a program adds one over its window toolkit.
/// Coordinates may lie far outside the clip box.
class DeviceContext
{
public:
    /// What the primitives draw with.
    struct Selection
    {
        Pen pen;
        Brush brush;
        ERGBColor textColor = kBlackColor;
        ERGBColor backgroundColor = kWhiteColor;
    };

    virtual ~DeviceContext() = default;

    /// The pen, brush and colours that the primitives use.
    const Selection& GetSelection() const { return m_selection; }
    void Select(const Selection& selection) { m_selection = selection; }
    void SetPen(const Pen& pen) { m_selection.pen = pen; }
    void SetBrush(const Brush& brush) { m_selection.brush = brush; }
    void SetTextColor(ERGBColor color) { m_selection.textColor = color; }
    void SetBackgroundColor(ERGBColor color) { m_selection.backgroundColor = color; }

    /// Nothing outside it is drawn.
    virtual DeviceRect GetClipBox() const = 0;

    /// @name With the pen; both ends of a line are drawn
    /// @{
    virtual void Lines(std::span<const DeviceSegment> segments) = 0;
    virtual void Polyline(std::span<const DevicePoint> points) = 0;
    /// @}

    /// @name Filled with the brush and outlined with the pen; the outline touches the box from inside
    /// @{
    virtual void Polygon(std::span<const DevicePoint> points) = 0;
    virtual void Rectangle(DeviceRect box) = 0;
    virtual void Ellipse(DeviceRect box) = 0;
    /// @}

    /// The opacity runs from 0 to 1.
    virtual void Pixel(DevicePoint point, ERGBColor color, double opacity) = 0;

    /// One line of UTF-8 text, in the text colour and a sans-serif font of about 10 points, without a background.
    virtual void Text(const std::string& line, DevicePoint topLeft) = 0;

    /// The size of a line of text, in display pixels.
    virtual DeviceSize GetTextExtent(const std::string& line) const = 0;

    /// Copies width x height pixels, row after row. Their opacities count only when blending.
    virtual void Blit(DeviceRect target, std::span<const EC24A> pixels, bool blend) = 0;

private:
    Selection m_selection;
};

/// Restores what was selected in a device context at the end of the scope.
class GdiObjectSelection
{
public:
    explicit GdiObjectSelection(DeviceContext& context) : m_context(context), m_previous(context.GetSelection()) {}

    /// Also selects a pen for the scope.
    GdiObjectSelection(DeviceContext& context, const Pen& pen) : GdiObjectSelection(context) { context.SetPen(pen); }
    ~GdiObjectSelection() { m_context.Select(m_previous); }
    GdiObjectSelection(const GdiObjectSelection&) = delete;
    GdiObjectSelection& operator=(const GdiObjectSelection&) = delete;

private:
    DeviceContext& m_context;
    DeviceContext::Selection m_previous;
};

} // namespace Veltrane::Ambrix
