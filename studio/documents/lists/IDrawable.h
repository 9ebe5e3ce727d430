#pragma once

#include <memory>

// Tool overlays on an image. Coordinates are image pixels.

namespace Veltrane::AbxVeraZizovi
{

class IDCAdapter;

/// A rectangle that the user dragged out. Its size is negative after a drag to the left or upwards, and 0 after a
/// click.
struct SelectionZone
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const SelectionZone&) const = default;
};

/// Follows the pointer for the image view while a button is held.
class IMouser
{
public:
    virtual ~IMouser() = default;

    virtual void ButtonDown(int x, int y) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void ButtonUp(int x, int y) = 0;
    virtual void Draw(IDCAdapter* dc, float zoom) = 0;
};

class ISelectionHandler
{
public:
    static constexpr int kNoCursor = 0;

    virtual ~ISelectionHandler() = default;

    /// The image view's cursor kind for the pointer at this place.
    virtual int GetCursor(int /*x*/, int /*y*/) { return kNoCursor; }
    virtual void SelectZone(const SelectionZone& /*zone*/) {}
};

/// An overlay. By default it draws nothing and ignores the mouse.
class IDrawable : public ISelectionHandler
{
public:
    /// A selected overlay has the image to itself.
    virtual bool IsSelected() { return false; }
    virtual bool AcceptsZoneSelection() { return false; }
    virtual void Draw(IDCAdapter* /*dc*/, float /*zoom*/) {}
    /// Null unless a press at this place starts a drag of the overlay.
    virtual std::unique_ptr<IMouser> GetMouser(int /*x*/, int /*y*/) { return nullptr; }
};

} // namespace Veltrane::AbxVeraZizovi
