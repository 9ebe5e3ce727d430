#pragma once

#include "documents/lists/IDrawable.h"

namespace Veltrane::AbxVeraZizovi
{

/// Drags out a dotted rectangle, and reports it when the button goes up.
class SelectionZoneMouser : public IMouser
{
public:
    explicit SelectionZoneMouser(ISelectionHandler* handler) : m_handler(handler) {}

    void ButtonDown(int x, int y) override;
    void MouseMove(int x, int y) override;
    void ButtonUp(int x, int y) override;
    void Draw(IDCAdapter* dc, float zoom) override;

private:
    SelectionZone m_zone;
    ISelectionHandler* m_handler;
};

} // namespace Veltrane::AbxVeraZizovi
