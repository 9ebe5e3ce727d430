#include "core/EVector.h"
#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/drawing/internal/Outlines.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kHandleHalfSize = 3;
constexpr int kHandleReach = 4;

/// Where a handle lies along one axis.
enum class Side
{
    Low,
    Middle,
    High
};

struct Handle
{
    ERoiHit hit;
    Side horizontal;
    Side vertical;
};

/// Corners first: on a small ROI they are the more useful.
constexpr Handle kHandles[] = {
    {ERoiHit_SouthEast, Side::High, Side::High}, {ERoiHit_NorthWest, Side::Low, Side::Low},
    {ERoiHit_NorthEast, Side::High, Side::Low},  {ERoiHit_SouthWest, Side::Low, Side::High},
    {ERoiHit_North, Side::Middle, Side::Low},    {ERoiHit_South, Side::Middle, Side::High},
    {ERoiHit_West, Side::Low, Side::Middle},     {ERoiHit_East, Side::High, Side::Middle},
};

/// The first and the last display pixel that a ROI covers along one axis.
struct DisplaySpan
{
    int first;
    int last;

    DisplaySpan(float start, float end)
        : first(LimitCoordinate(FloorToInt(start))), last(std::max(first, LimitCoordinate(FloorToInt(end)) - 1))
    {
    }

    int At(Side side) const { return side == Side::Low ? first : side == Side::High ? last : (first + last) / 2; }
    bool IsNear(Side side, int position) const { return std::abs(int64_t{position} - At(side)) <= kHandleReach; }
    bool Contains(int position) const { return position >= first && position <= last; }
};

std::array<DisplaySpan, 2> Outline(const EBaseROI& roi, const ViewTransform& view)
{
    const auto x = static_cast<float>(roi.GetTotalOrgX()), y = static_cast<float>(roi.GetTotalOrgY());
    return {DisplaySpan(view.X(x), view.X(x + static_cast<float>(roi.GetWidth()))),
            DisplaySpan(view.Y(y), view.Y(y + static_cast<float>(roi.GetHeight())))};
}

/// The placement of a ROI along one axis of its parent.
struct Extent
{
    int origin;
    int length;

    void Move(float newOrigin, int room)
    {
        origin = std::clamp(RoundToNearest(newOrigin), 0, std::max(room - length, 0));
    }

    void MoveSide(Side side, float position, int room)
    {
        if (side == Side::Middle || room <= 0)
            return;

        int start = std::clamp(origin, 0, room - 1);
        auto end = static_cast<int>(std::clamp<int64_t>(int64_t{origin} + length, start + 1, room));
        if (side == Side::Low)
            start = std::clamp(FloorToInt(position), 0, end - 1);
        else
            end = std::clamp(FloorToInt(position), start, room - 1) + 1;
        *this = {start, end - start};
    }
};

} // namespace

void EBaseROI::Draw(EDrawAdapter* adapter, float zoomX, float zoomY, float panX, float panY) const
{
    CheckNotNull(adapter).DrawImage(*this, nullptr, {zoomX, zoomY, panX, panY});
}

void EBaseROI::Draw(EDrawAdapter* adapter, const EC24Vector* colorTable, float zoomX, float zoomY, float panX,
                    float panY) const
{
    Check(m_type == EImageType_BW8, EError_WrongPixelType);
    CheckNotNull(adapter).DrawImage(*this, colorTable, {zoomX, zoomY, panX, panY});
}

void EBaseROI::DrawFrame(EDrawAdapter* adapter, EFramePosition position, bool handles, float zoomX, float zoomY,
                         float panX, float panY) const
{
    CheckNotNull(adapter);
    Check(position == EFramePosition_On, EError_Parameter2OutOfRange);

    const auto [columns, rows] = Outline(*this, {zoomX, zoomY, panX, panY});
    adapter->DrawRectangle(columns.first, rows.first, columns.last - columns.first, rows.last - rows.first);
    if (!handles)
        return;

    for (const Handle& handle : kHandles)
        adapter->FillRectangle(columns.At(handle.horizontal) - kHandleHalfSize,
                               rows.At(handle.vertical) - kHandleHalfSize, 2 * kHandleHalfSize, 2 * kHandleHalfSize,
                               kCurrentPenColor, kWhiteColor);
}

ERoiHit EBaseROI::HitTest(int x, int y, float zoomX, float zoomY, float panX, float panY)
{
    const ViewTransform view(zoomX, zoomY, panX, panY);
    const auto [columns, rows] = Outline(*this, view);
    m_grabX = view.ImageX(static_cast<float>(x)) - static_cast<float>(m_totalOrgX);
    m_grabY = view.ImageY(static_cast<float>(y)) - static_cast<float>(m_totalOrgY);

    for (const Handle& handle : kHandles)
        if (columns.IsNear(handle.horizontal, x) && rows.IsNear(handle.vertical, y))
            return handle.hit;
    return columns.Contains(x) && rows.Contains(y) ? ERoiHit_Inside : ERoiHit_NoHit;
}

void EBaseROI::Drag(ERoiHit hit, int x, int y, float zoomX, float zoomY, float panX, float panY)
{
    Check(!m_isAnImage, EError_CannotApplyToImage);
    Check(m_topImage != nullptr, EError_NoImageAncestor);

    const ViewTransform view(zoomX, zoomY, panX, panY);
    const float inParentX = view.ImageX(static_cast<float>(x)) - static_cast<float>(m_parent->m_totalOrgX);
    const float inParentY = view.ImageY(static_cast<float>(y)) - static_cast<float>(m_parent->m_totalOrgY);

    Extent columns{m_orgX, m_width}, rows{m_orgY, m_height};
    if (hit == ERoiHit_Inside)
    {
        columns.Move(inParentX - m_grabX, m_parent->m_width);
        rows.Move(inParentY - m_grabY, m_parent->m_height);
    }
    for (const Handle& handle : kHandles)
    {
        if (handle.hit == hit)
        {
            columns.MoveSide(handle.horizontal, inParentX, m_parent->m_width);
            rows.MoveSide(handle.vertical, inParentY, m_parent->m_height);
        }
    }
    SetPlacement(columns.origin, rows.origin, columns.length, rows.length);
}

} // namespace Veltrane::Ambrix
