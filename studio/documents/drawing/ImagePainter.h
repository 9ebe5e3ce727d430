#pragma once

#include <string>

namespace Veltrane::Ambrix
{
class EBaseROI;
}

namespace Veltrane::AbxVeraZizovi
{
class HDCAdapter;
class IDCAdapter;
} // namespace Veltrane::AbxVeraZizovi

/// Draws the images and ROIs of the image list by name. A source ROI gets a cyan frame. An unknown or empty source
/// draws nothing. A mask is ignored unless it has the source's size and both lie inside their images. All three throw
/// VeraZizoviException, also for a pixel type other than BW8 and C24.
namespace Veltrane::AbxVeraZizovi::ImagePainter
{

/// Shows a tool's result, which has the size of the source's whole image, over that image: only inside the source ROI,
/// and there as opaque as the mask says.
void Draw(const std::string& source, const std::string& mask, const Ambrix::EBaseROI* overlay, IDCAdapter* adapter,
          float zoom);

/// A thumbnail of the source's whole image, never enlarged, in the middle of an area of that size. It leaves the
/// device origin at the thumbnail's corner.
void DrawFitted(const std::string& source, HDCAdapter* adapter, int width, int height);

/// The same, with what lies outside the ROI or the mask half-transparent over a red hatch.
void DrawFittedWithMask(const std::string& source, const std::string& mask, HDCAdapter* adapter, int width, int height);

} // namespace Veltrane::AbxVeraZizovi::ImagePainter
