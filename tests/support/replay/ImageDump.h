#pragma once

#include "core/EBaseROI.h"

namespace Veltrane::Testing
{

/// A line with the type and the size, followed by the rows without their padding.
inline std::string DumpImage(const Ambrix::EBaseROI& roi)
{
    std::string dump = "type " + std::to_string(roi.GetType()) + ", " + std::to_string(roi.GetWidth()) + " x " +
                       std::to_string(roi.GetHeight()) + "\n";
    for (int y = 0; y < roi.GetHeight() && !roi.IsEmpty(); ++y)
        dump.append(reinterpret_cast<const char*>(roi.GetPixelPtr(0, y)),
                    (roi.GetWidth() * roi.GetBitsPerPixel() + 7) / 8);
    return dump;
}

} // namespace Veltrane::Testing
