#pragma once

#include <wx/gdicmn.h>

class wxDC;

namespace Veltrane::Ambrix
{
class EBaseROI;
}

namespace Veltrane::TalvekStudio
{

/// Draws a framed thumbnail of that size: the whole top image of a BW8 or C24 image or ROI, centred and with its aspect
/// ratio, and the ROI's outline in cyan. Without an image, or with an empty one, the frame stays empty.
void DrawImagePreview(wxDC& dc, wxSize size, const Ambrix::EBaseROI* image);

} // namespace Veltrane::TalvekStudio
