#include "imaging/morphology/MorphologicalRamp.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"
#include "imaging/morphology/Morphology.h"
#include "imaging/point/Arithmetic.h"
#include "imaging/point/GreyLevels.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

void MorphologicalRamp(const EROIBW8* source, EROIBW8* destination, unsigned steps)
{
    using namespace ZarnImage;
    constexpr unsigned kWhite = 255;
    const PixelView pixels = CheckedView(source);
    Check(source != &CheckNotNull(destination), EError_InvalidImage);

    EImageBW8 inner(pixels.width, pixels.height), outer(inner), moved(inner), ring(inner);
    Copy(source, &inner);
    Copy(source, &outer);
    destination->SetSize(source);
    Fill(destination, EBW8(0));

    // A pixel keeps the first ring that reaches it.
    const auto addRing = [&](const EImageBW8& brighter, const EImageBW8& darker, float gain) {
        Oper(EArithmeticLogicOperation_Subtract, &brighter, &darker, &ring);
        LinearMapBW8(&ring, &ring, gain, 0);
        Oper(EArithmeticLogicOperation_SetZero, destination, &ring, destination);
    };
    for (unsigned step = 1; step <= std::min(steps, kWhite); ++step)
    {
        const float gain = static_cast<float>(kWhite - step) * (1.0f / kWhite);
        DilateDisk(&outer, &moved, 1);
        addRing(moved, outer, gain);
        Copy(&moved, &outer);
        ErodeDisk(&inner, &moved, 1);
        addRing(inner, moved, gain);
        Copy(&moved, &inner);
    }
    Oper(EArithmeticLogicOperation_Invert, destination, destination);
}

void LinearMapBW8(const EROIBW8* source, EROIBW8* destination, float gain, float offset)
{
    CheckNotNull(source).CheckImageMemory();
    CheckNotNull(destination).CheckImageMemory();
    GreyLut table;
    for (size_t level = 0; level < table.size(); ++level)
        table[level] = static_cast<uint8_t>(TruncateToInt(gain * static_cast<float>(level) + offset));
    ApplyGreyLut(source, destination, table);
}

} // namespace Veltrane::Ambrix
