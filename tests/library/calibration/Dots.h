#pragma once

#include "geometry/EPoint.h"
#include "support/Images.h"

namespace Veltrane::Testing
{

/// The sheet that dots are printed on.
inline Ambrix::EImageBW8 MakeSheet()
{
    return MakeImage(640, 480, [](int, int) { return 220; });
}

/// A dark disc whose rim is one pixel wide. What lies beyond the image is cut off.
inline void PaintDot(Ambrix::EImageBW8& sheet, const Ambrix::EPoint& center, float radius)
{
    for (int y = std::max<int>(center.Y - radius - 1, 0); y <= center.Y + radius + 1 && y < sheet.GetHeight(); ++y)
        for (int x = std::max<int>(center.X - radius - 1, 0); x <= center.X + radius + 1 && x < sheet.GetWidth(); ++x)
        {
            const float cover = std::min(radius + 0.5f - center.Distance(Ambrix::EPoint(x, y)), 1.0f);
            if (cover > 0)
                sheet.SetPixel(Ambrix::EBW8(static_cast<uint8_t>(220 - 190 * cover)), x, y);
        }
}

} // namespace Veltrane::Testing
