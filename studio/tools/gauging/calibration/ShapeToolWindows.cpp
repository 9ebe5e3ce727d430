#include "tools/gauging/calibration/ShapeToolWindows.h"

#include "platform/StudioApp.h"
#include "shapes/EShape.h"
#include "tools/gauging/PkvEShapeAbstract.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"

namespace Veltrane::TalvekStudio
{

StudioWindow* FindShapeToolWindow(const ShapeItemData& record)
{
    const int kind = static_cast<int>(record.kind);
    if (record.kind == ShapeItemKind::FrameShape)
    {
        for (StudioWindow* window : theApp().Windows().All(WindowKind::FrameShape))
            if (auto* shapeWindow = dynamic_cast<PkvEShapeAbstract*>(window);
                shapeWindow && shapeWindow->GetShapeKind() == kind && shapeWindow->GetShape() == record.shape)
                return window;
    }
    else if (IsGaugeItem(record.kind))
    {
        for (StudioWindow* window : theApp().Windows().All(WindowKind::PointGauge))
            if (auto* gaugeWindow = dynamic_cast<PkvEGaugeAbstract*>(window);
                gaugeWindow && gaugeWindow->GetGaugeKind() == kind && gaugeWindow->GetShape() == record.shape)
                return window;
    }
    return nullptr;
}

void RefreshShapeToolWindow(StudioWindow& window)
{
    if (auto* gaugeWindow = dynamic_cast<PkvEGaugeAbstract*>(&window))
        gaugeWindow->UpdateDialog(1, 0);
    else if (auto* shapeWindow = dynamic_cast<PkvEShapeAbstract*>(&window))
        shapeWindow->UpdateDialog();
}

void RefreshNewShapeToolWindow(StudioWindow& window)
{
    if (auto* gaugeWindow = dynamic_cast<PkvEGaugeAbstract*>(&window))
        gaugeWindow->UpdateDialog(0, 0);
    else if (auto* shapeWindow = dynamic_cast<PkvEShapeAbstract*>(&window))
        shapeWindow->UpdateDialog();
}

void EnableShapeToolWindow(StudioWindow& window, bool enable)
{
    if (auto* gaugeWindow = dynamic_cast<PkvEGaugeAbstract*>(&window))
        gaugeWindow->EnableControls(enable);
    else if (auto* shapeWindow = dynamic_cast<PkvEShapeAbstract*>(&window))
        shapeWindow->EnableControls(enable);
}

void CloseShapeToolWindow(StudioWindow& window)
{
    if (auto* gaugeWindow = dynamic_cast<PkvEGaugeAbstract*>(&window))
        gaugeWindow->CloseTool();
    else if (auto* shapeWindow = dynamic_cast<PkvEShapeAbstract*>(&window))
        shapeWindow->CloseTool();
}

StudioWindow* OpenShapeToolWindow(ShapeItemKind kind, Ambrix::EShape& shape, PkvEInspectFrame& frame, bool isNew,
                                  bool declare)
{
    const std::optional<WindowKind> windowKind = WindowKindOfItem(kind);
    if (!windowKind)
        return nullptr;
    StudioState& state = theApp().State();
    const std::optional<Counter> counter = Describe(*windowKind).counter;
    StudioWindow* window =
        theApp().Windows().OpenShapeFrame(*windowKind, shape, shape.GetName(), frame, isNew, declare);
    // Opening a window on a shape that exists must not change the next default name.
    if (window && !isNew && counter)
        --state.counters[*counter];
    return window;
}

} // namespace Veltrane::TalvekStudio
