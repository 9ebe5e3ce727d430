#include "imaging/color/Conversions.h"

#include "imaging/color/engine/ColorRows.h"
#include "imaging/color/engine/LookedUpRows.h"

namespace Veltrane::Ambrix
{

void ZarnImage::Convert(const EROIBW8* source, EROIC24* destination)
{
    MapRows(source, destination, IPPEngine::GreyToColorRow);
    destination->SetColorSystem(EColorSystem_Rgb);
}

void ZarnImage::Convert(const EROIC24* source, EROIBW8* destination)
{
    MapRows(source, destination, IPPEngine::ColorToGreyRow);
}

void ZarnColor::GetComponent(const EROIC24* source, EROIBW8* destination, int component, EColorLookup* lookup)
{
    CheckOperands({source, destination});
    CheckRange(component, 0, IPPEngine::kComponents - 1, EError_Parameter3OutOfRange);
    if (lookup)
        lookup->Initialize();

    const LookedUpRows rows(lookup, source->GetWidth());
    MapRows(source, destination, [&](const uint8_t* input, uint8_t* output, int width) {
        IPPEngine::GetComponentRow(rows.Of(input), output, width, component);
    });
}

void ZarnColor::SetComponent(const EROIBW8* source, EROIC24* destination, int component)
{
    CheckRange(component, 0, IPPEngine::kComponents - 1, EError_Parameter3OutOfRange);
    MapRows(source, destination, [component](const uint8_t* input, uint8_t* output, int width) {
        IPPEngine::SetComponentRow(input, output, width, component);
    });
}

} // namespace Veltrane::Ambrix
