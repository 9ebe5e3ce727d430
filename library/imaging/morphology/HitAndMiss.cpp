#include "imaging/morphology/HitAndMiss.h"

#include "core/engine/Checks.h"
#include "imaging/morphology/internal/MorphologyBorder.h"
#include "imaging/point/Arithmetic.h"

#include <string>

namespace Veltrane::Ambrix
{

EHitAndMissKernel::EHitAndMissKernel(int halfWidth, int halfHeight)
{
    CellCount(2LL * halfWidth + 1, 2LL * halfHeight + 1, halfWidth, halfHeight);
    SetGeometry(2 * halfWidth + 1, 2 * halfHeight + 1, halfWidth, halfHeight);
}

void EHitAndMissKernel::SetGeometry(int width, int height, int centerX, int centerY)
{
    m_values.assign(CellCount(width, height, centerX, centerY), EHitAndMissValue_DontCare);
    SetGrid(width, height, centerX, centerY);
}

Math::MorphologyKernel EHitAndMissKernel::ElementOf(EHitAndMissValue value) const
{
    Math::MorphologyKernel element(GetXMin(), GetYMin(), GetXMax(), GetYMax());
    for (int y = GetYMin(); y <= GetYMax(); ++y)
        for (int x = GetXMin(); x <= GetXMax(); ++x)
            if (GetValue(x, y) == value)
                element.SetCells(x, x, y);
    return element;
}

void ZarnImage::HitAndMiss(const EROIBW8* source, EROIBW8* destination, const EHitAndMissKernel& kernel)
{
    using namespace PixelHandling;
    if (!destination)
        destination = const_cast<EROIBW8*>(source);
    CheckNotNull(source).CheckSameSize(destination);
    const Math::MorphologyKernel foreground = kernel.ForegroundElement(), background = kernel.BackgroundElement();
    // The kernel may well have elements, of one kind: say which kind it lacks.
    if (foreground.IsEmpty() || background.IsEmpty())
        throw EException(EError_EmptyMorphologicalKernel,
                         std::string("The hit-and-miss kernel has no ") +
                             (foreground.IsEmpty() ? "foreground" : "background") + " cell" +
                             (foreground.IsEmpty() && background.IsEmpty() ? " and no background cell" : "") +
                             " - Set at least one cell to EHitAndMissValue_Foreground and one to "
                             "EHitAndMissValue_Background");
    const MorphologyBorder hit(MorphologyOperation::Erosion, foreground);
    const MorphologyBorder miss(MorphologyOperation::Dilation, background);
    if (source->IsEmpty())
        return;

    // The dilation comes first, since the erosion may overwrite the source.
    EImageBW8 missed(source->GetWidth(), source->GetHeight());
    miss.Apply(missed, *source);
    Oper(EArithmeticLogicOperation_Invert, &missed, &missed);
    hit.Apply(*destination, *source);
    Oper(EArithmeticLogicOperation_Min, destination, &missed, destination);
}

} // namespace Veltrane::Ambrix
