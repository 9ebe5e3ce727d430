#pragma once

#include "shapes/EShape.h"

// The classes that a model file may hold as daughters.
//
// A module registers its classes while the library is loaded, in the initializer of one `extern "C"` constant:
//
//     extern "C" const bool kAmbrixPlainShapes = RegisterShapeClasses({{EShapeType_PointShape,
//     MakeShape<EPointShape>}});
//
// and names that constant under KEEPS in its CMakeLists.txt, so that a program that links the module as a static
// library has it too, even if it uses nothing else of the module.

namespace Veltrane::Ambrix
{

struct ShapeClass
{
    EShapeType type;
    std::unique_ptr<EShape> (*create)();
};

template <class Shape>
std::unique_ptr<EShape> MakeShape()
{
    return std::make_unique<Shape>();
}

/// Returns true.
bool RegisterShapeClasses(std::initializer_list<ShapeClass> classes);

/// Throws EError_UnknownDaughterShapeType or EError_NotEnoughMemory.
std::unique_ptr<EShape> CreateShape(uint32_t type);

} // namespace Veltrane::Ambrix
