#include "operations/transforms/RegistrationViewTool.h"

#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr int kPivotReach = 4;

PkvEImgRegisterDlg* Dialog()
{
    return theApp().Windows().Find<PkvEImgRegisterDlg>(WindowKind::Register);
}

} // namespace

std::vector<RegistrationViewTool::Marker> RegistrationViewTool::ShownMarkers() const
{
    const PkvEImgRegisterDlg* dialog = Dialog();
    const bool onSource = GetDocument().GetRegisterPointsMode();
    if (!dialog || (!onSource && !GetDocument().GetRegisterPreview()))
        return {};

    const auto side = onSource ? PkvEImgRegisterDlg::kSource : PkvEImgRegisterDlg::kDestination;
    std::vector<Marker> markers;
    markers.reserve(dialog->PivotCount());
    for (int index = 0; index < dialog->PivotCount(); ++index)
        markers.push_back({side, index, Geometry().ToClient(dialog->GetPivot(side, index))});
    return markers;
}

std::vector<RegistrationViewTool::Marker> RegistrationViewTool::MarkersAt(wxPoint mouse) const
{
    std::vector<Marker> markers = ShownMarkers();
    std::erase_if(markers,
                  [=](const Marker& marker) { return !ViewGeometry::IsNear(mouse, marker.position, kPivotReach); });
    return markers;
}

void RegistrationViewTool::Draw(Overlay, ViewCanvas& canvas)
{
    canvas.SelectPen(ViewPens::Wide(ViewPens::kRed));
    for (const Marker& marker : ShownMarkers())
        canvas.DrawCross(marker.position);
}

Routing RegistrationViewTool::OnPress(const ViewMouse& mouse)
{
    m_grabbed = MarkersAt(mouse.position);
    return Routing::Continue;
}

Routing RegistrationViewTool::OnMove(const ViewMouse& mouse)
{
    if (ShownMarkers().empty())
        return Routing::Continue;
    for (const Marker& marker : m_grabbed)
        Dialog()->MovePivot(marker.side, marker.index, Geometry().RoundedImagePoint(mouse.position));
    if (mouse.leftDown || !MarkersAt(mouse.position).empty())
        SetCursor(CursorCode::MovePoint);
    return Routing::Continue;
}

} // namespace Veltrane::TalvekStudio
