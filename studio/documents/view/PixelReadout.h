#pragma once

#include <wx/gdicmn.h>

// What the image view does with the pixel under the mouse. Points are in image coordinates.

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;
class ViewTool;

/// Shows the pixel in the main frame's colour bar, and the document's name in its status bar. The calibration tool may
/// be null. Outside the image it changes nothing and returns false.
bool ShowPixelInfo(const PkvImgDoc& document, wxRealPoint point, ViewTool* calibration);

/// Empties what the bars show of a pixel where it is one of the document's, which is going.
void ForgetPixelInfo(const PkvImgDoc& document);

/// Hands the pixel to the threshold window that waits for one, if the document is in its mode.
/// Returns false when that fails: outside the image, or when the window refuses the colour.
bool PickColour(const PkvImgDoc& document, wxRealPoint point);

} // namespace Veltrane::TalvekStudio
