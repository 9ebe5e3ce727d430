#include "core/Locks.h"

namespace Veltrane::Ambrix
{
namespace
{

constinit std::recursive_mutex roiTreeMutex;
constinit std::recursive_mutex shapesMutex;
constinit std::recursive_mutex imageFileMutex;

} // namespace

std::recursive_mutex& GetRoiTreeCriticalSection()
{
    return roiTreeMutex;
}

std::recursive_mutex& GetShapesCriticalSection()
{
    return shapesMutex;
}

std::recursive_mutex& GetImageFileCriticalSection()
{
    return imageFileMutex;
}

} // namespace Veltrane::Ambrix
