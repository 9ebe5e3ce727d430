#include "geometry/RecordVersion.h"

#include "core/ESerializer.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{

int SerializeShapeVersion(ESerializer& serializer, EError tooNew)
{
    uint8_t version = kModelVersion;
    serializer.Serialize(version, "un8ShapeVersion");
    Check(version <= kModelVersion, tooNew);
    return version;
}

} // namespace Veltrane::Ambrix
