#include "core/engine/ImageRecords.h"

#include "core/ESerializer.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

void SerializeImageRecord(ESerializer& serializer, EBaseROI& image, int rowAlignment)
{
    try
    {
        image.SerializeImagePixels(serializer, rowAlignment);
    }
    catch (const EException& failure)
    {
        Check(failure.GetError() != EError_FileErrorWhileReading, EError_BadFileFormat);
        throw;
    }
}

void SerializePlacementRecord(ESerializer& serializer, EBaseROI& roi)
{
    roi.SerializePlacement(serializer);
    Check(!serializer.IsReading() || roi.FitsInImage(), EError_BadFileFormat);
}

} // namespace Veltrane::Ambrix
