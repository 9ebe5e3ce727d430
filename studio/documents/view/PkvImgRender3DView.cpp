#include "documents/view/PkvImgRender3DView.h"

#include "core/Zarn.h"
#include "documents/drawing/DCAdapters.h"
#include "platform/ChildFrame.h"
#include "platform/Menus.h"

#include <algorithm>
#include <numbers>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr float kScale = 1;

constexpr std::pair<Command, EDotMode> kDotModes[] = {{Command::Dots1Pixel, EDotMode_Pixel},
                                                      {Command::Dots4Pixels, EDotMode_Square2x2},
                                                      {Command::Dots5Pixels, EDotMode_Plus},
                                                      {Command::Dots9Pixels, EDotMode_Square3x3}};

/// Half a turn for a drag across half of a length.
double Turn(int distance, int length)
{
    return distance * double{std::numbers::pi_v<float>} / std::max(length / 2, 1);
}

} // namespace

PkvImgRender3DView::PkvImgRender3DView(wxWindow* parent, PkvImgDoc& document) : ScrolledView(parent, document)
{
    HandleCommands();
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK})
        Bind(type, [this](wxMouseEvent& event) {
            event.Skip();
            m_lastMouse = event.GetPosition();
        });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { OnMouseMove(event); });
}

PkvImgRender3DView::~PkvImgRender3DView()
{
    GetDocument().Set3DViewOpen(false);
}

void PkvImgRender3DView::HandleCommands()
{
    for (const auto& entry : kDotModes)
        Handle(
            entry.first,
            [this, mode = entry.second] {
                m_dotMode = mode;
                Render();
            },
            [this, mode = entry.second] { return CommandState{.checked = m_dotMode == mode}; });
    Handle(Command::Reset3D, [this] {
        m_verticalAngle = m_horizontalAngle = 0;
        Render();
    });
}

void PkvImgRender3DView::OnInitialUpdate()
{
    FitFrameTo(WorkSize());
    Render();
}

const EBaseROI& PkvImgRender3DView::WorkImage() const
{
    if (IsRelief())
        return GetDocument().GetWorkImageBW8();
    return GetDocument().GetWorkImageC24();
}

void PkvImgRender3DView::UpdateCaption()
{
    GetFrame().SetCaption(GetDocument().GetTitle() + (IsRelief() ? " Render 3D" : " Color Histogram 3D"));
}

void PkvImgRender3DView::Render()
{
    PkvImgDoc& document = GetDocument();
    UpdateCaption();
    SetScrollSizes(WorkSize());
    if (document.GetImage()->IsVoid() || WorkImage().IsVoid())
        return;

    const float vertical = Zarn::FromRadians(m_verticalAngle), horizontal = Zarn::FromRadians(m_horizontalAngle);
    if (IsRelief())
        ZarnImage::RenderRelief3D(document.GetImageBW8(), &document.GetWorkImageBW8(), vertical, horizontal, kScale,
                                  kScale, kScale, m_dotMode);
    else
        ZarnImage::RenderColorCube3D(document.GetImageC24(), &document.GetWorkImageC24(), vertical, -horizontal, kScale,
                                     kScale, kScale);
}

void PkvImgRender3DView::OnDraw(wxDC& dc)
{
    const wxPoint scroll = GetScrollPosition();
    WorkImage().Draw(AbxVeraZizovi::HDCAdapter(dc).GetDrawAdapter(), 1, 0, static_cast<float>(-scroll.x),
                     static_cast<float>(-scroll.y));
    FillOutsideRect(dc);
}

void PkvImgRender3DView::OnMouseMove(const wxMouseEvent& event)
{
    const wxPoint distance = event.GetPosition() - std::exchange(m_lastMouse, event.GetPosition());
    if (!event.LeftIsDown())
        return;
    m_horizontalAngle = static_cast<float>(m_horizontalAngle + Turn(distance.x, GetDocument().GetImageWidth()));
    m_verticalAngle = static_cast<float>(m_verticalAngle + Turn(distance.y, GetDocument().GetImageHeight()) / 2);
    Render();
}

void PkvImgRender3DView::OnContextMenu(wxPoint screenPosition)
{
    using enum Command;
    if (IsRelief())
        ShowContextMenu(*this, {Dots1Pixel, Dots4Pixels, Dots5Pixels, Dots9Pixels, MenuEntry::Separator(), Reset3D},
                        screenPosition);
}

} // namespace Veltrane::TalvekStudio
