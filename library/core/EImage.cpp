#include "core/EImage.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

void CombineC24WithAlpha(const EROIC24* source, const EROIBW8* alpha, EROIC24A* destination)
{
    const auto [colors, opacities, target] = CheckedViews(source, alpha, destination);
    for (int y = 0; y < target.height; ++y)
    {
        const EC24* color = colors.Row<EC24>(y);
        const uint8_t* opacity = opacities.Row(y);
        EC24A* out = target.Row<EC24A>(y);
        for (int x = 0; x < target.width; ++x)
            out[x] = EC24A(color[x].C0, color[x].C1, color[x].C2, opacity[x]);
    }
}

} // namespace Veltrane::Ambrix
