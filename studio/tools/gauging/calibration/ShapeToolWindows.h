#pragma once

#include "tools/gauging/calibration/ShapeItemKind.h"

namespace Veltrane::Ambrix
{
class EShape;
}

namespace Veltrane::TalvekStudio
{

class PkvEInspectFrame;
class StudioWindow;
struct ShapeItemData;

// What the calibration window asks of the gauge and frame-shape windows of its shapes.

/// The open window of an item's shape, or null.
StudioWindow* FindShapeToolWindow(const ShapeItemData& record);

/// The window shows its shape's state after a measurement.
void RefreshShapeToolWindow(StudioWindow& window);

void EnableShapeToolWindow(StudioWindow& window, bool enable);

/// Closes it without a question; its shape stays.
void CloseShapeToolWindow(StudioWindow& window);

/// Opens a window on a shape of the calibration window's tree and brings it to the front. Opening on an existing shape
/// does not count towards the next default name.
StudioWindow* OpenShapeToolWindow(ShapeItemKind kind, Ambrix::EShape& shape, PkvEInspectFrame& frame, bool isNew,
                                  bool declare);

/// Refreshes a window just opened by the object tree.
void RefreshNewShapeToolWindow(StudioWindow& window);

} // namespace Veltrane::TalvekStudio
