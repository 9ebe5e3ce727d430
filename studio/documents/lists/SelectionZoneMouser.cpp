#include "documents/lists/SelectionZoneMouser.h"

#include "documents/lists/DisplayHelpers.h"
#include "documents/lists/IDCAdapter.h"

#include <algorithm>
#include <cstdlib>

namespace Veltrane::AbxVeraZizovi
{

void SelectionZoneMouser::ButtonDown(int x, int y)
{
    m_zone = {x, y};
}

void SelectionZoneMouser::MouseMove(int x, int y)
{
    m_zone.width = x - m_zone.x;
    m_zone.height = y - m_zone.y;
}

void SelectionZoneMouser::ButtonUp(int x, int y)
{
    MouseMove(x, y);
    m_handler->SelectZone(m_zone);
}

void SelectionZoneMouser::Draw(IDCAdapter* dc, float zoom)
{
    constexpr int kDottedBlackPen = 19;
    constexpr int kClearBrush = 1;
    const int left = ScaleToView(m_zone.x, zoom), width = ScaleToView(m_zone.width, zoom);
    const int top = ScaleToView(m_zone.y, zoom), height = ScaleToView(m_zone.height, zoom);

    dc->SelectColourPen(kDottedBlackPen);
    dc->SelectColourBrush(kClearBrush);
    dc->GetDrawAdapter()->DrawRectangle(left + std::min(width, 0), top + std::min(height, 0), std::abs(width),
                                        std::abs(height));
    dc->RestoreBrush();
    dc->RestorePen();
}

} // namespace Veltrane::AbxVeraZizovi
