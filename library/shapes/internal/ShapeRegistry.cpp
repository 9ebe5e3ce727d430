#include "shapes/internal/ShapeRegistry.h"

#include "core/engine/Checks.h"

#include <map>

namespace Veltrane::Ambrix
{
namespace
{

std::map<uint32_t, ShapeClass>& Registry()
{
    static auto& classes = *new std::map<uint32_t, ShapeClass>;
    return classes;
}

} // namespace

bool RegisterShapeClasses(std::initializer_list<ShapeClass> classes)
{
    for (const ShapeClass& shapeClass : classes)
        Registry().insert_or_assign(shapeClass.type, shapeClass);
    return true;
}

std::unique_ptr<EShape> CreateShape(uint32_t type)
try
{
    const auto found = Registry().find(type);
    Check(found != Registry().end(), EError_UnknownDaughterShapeType);
    return found->second.create();
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

} // namespace Veltrane::Ambrix
