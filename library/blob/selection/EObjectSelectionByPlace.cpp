#include "blob/internal/OutOfMemory.h"
#include "blob/selection/EObjectSelection.h"
#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{
namespace
{

/// What a rectangle mode says of an object that has none, some or all of its pixels in the rectangle.
struct Verdicts
{
    bool none;
    bool some;
    bool all;
};

Verdicts VerdictsOf(ERectangleMode mode)
{
    switch (mode)
    {
    case ERectangleMode_EntirelyInside: return {false, false, true};
    case ERectangleMode_EntirelyOutside: return {true, false, false};
    case ERectangleMode_InsideOrOnBorder: return {false, true, true};
    case ERectangleMode_OutsideOrOnBorder: return {true, true, false};
    case ERectangleMode_OnBorder: return {false, true, false};
    }
    Throw(EError_Parameter7OutOfRange);
}

/// A rectangle of no pixels is one of width or height 0; a negative one is refused.
void CheckRectangleSize(int width, int height)
{
    Check(width >= 0 && height >= 0, EError_ParametersOutOfRange);
}

std::vector<const EObject*> ObjectsTakenIn(const ELayer& layer, int x, int y, int width, int height,
                                           ERectangleMode mode)
{
    const Verdicts takes = VerdictsOf(mode);
    std::vector<const EObject*> taken;
    std::vector<bool> meets(layer.GetElementCount());
    for (const EObject* object : layer.GetElementsInRectangle(x, y, width, height))
    {
        if (meets[object->GetElementIndex()])
            continue;
        meets[object->GetElementIndex()] = true;
        if (object->IsInsideRectangle(x, y, width, height) ? takes.all : takes.some)
            taken.push_back(object);
    }

    if (takes.none)
        for (const EObject& object : layer.GetElements())
            if (!meets[object.GetElementIndex()])
                taken.push_back(&object);
    return taken;
}

std::vector<const EObject*> ObjectsTaken(const ELayer& layer, int x, int y, int width, int height, ERectangleMode mode)
{
    return TellingMemoryOut([&] { return ObjectsTakenIn(layer, x, y, width, height, mode); });
}

} // namespace

void EObjectSelection::AddObjects(const ECodedImage2& codedImage)
{
    for (uint32_t layerIndex = 0; layerIndex < codedImage.GetLayerCount(); ++layerIndex)
        AddLayer(codedImage, layerIndex);
}

void EObjectSelection::AddLayer(const ECodedImage2& codedImage, uint32_t layerIndex)
{
    for (const EObject& object : codedImage.GetLayer(layerIndex)->GetElements())
        AddElement(&object);
}

void EObjectSelection::RemoveLayer(const ECodedImage2& codedImage, uint32_t layerIndex)
{
    for (const EObject& object : codedImage.GetLayer(layerIndex)->GetElements())
        RemoveElement(&object);
}

void EObjectSelection::AddObject(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex)
{
    AddElement(codedImage.GetLayer(layerIndex)->GetElement(objectIndex));
}

void EObjectSelection::RemoveObject(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex)
{
    RemoveElement(codedImage.GetLayer(layerIndex)->GetElement(objectIndex));
}

void EObjectSelection::AddHoles(const ECodedImage2& codedImage)
{
    for (uint32_t layerIndex = 0; layerIndex < codedImage.GetLayerCount(); ++layerIndex)
        AddHoles(codedImage, layerIndex);
}

void EObjectSelection::RemoveHoles(const ECodedImage2& codedImage)
{
    for (uint32_t layerIndex = 0; layerIndex < codedImage.GetLayerCount(); ++layerIndex)
        RemoveHoles(codedImage, layerIndex);
}

void EObjectSelection::AddHoles(const ECodedImage2& codedImage, uint32_t layerIndex)
{
    for (const EObject& object : codedImage.GetLayer(layerIndex)->GetElements())
        for (const EHole& hole : object.Holes())
            AddElement(&hole);
}

void EObjectSelection::RemoveHoles(const ECodedImage2& codedImage, uint32_t layerIndex)
{
    for (const EObject& object : codedImage.GetLayer(layerIndex)->GetElements())
        for (const EHole& hole : object.Holes())
            RemoveElement(&hole);
}

void EObjectSelection::AddHoles(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex)
{
    for (const EHole& hole : codedImage.GetLayer(layerIndex)->GetElement(objectIndex)->Holes())
        AddElement(&hole);
}

void EObjectSelection::RemoveHoles(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex)
{
    for (const EHole& hole : codedImage.GetLayer(layerIndex)->GetElement(objectIndex)->Holes())
        RemoveElement(&hole);
}

void EObjectSelection::AddHole(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex,
                               uint32_t holeIndex)
{
    AddElement(codedImage.GetLayer(layerIndex)->GetElement(objectIndex)->GetHole(holeIndex));
}

void EObjectSelection::RemoveHole(const ECodedImage2& codedImage, uint32_t layerIndex, uint32_t objectIndex,
                                  uint32_t holeIndex)
{
    RemoveElement(codedImage.GetLayer(layerIndex)->GetElement(objectIndex)->GetHole(holeIndex));
}

void EObjectSelection::AddObjectUsingPosition(const ECodedImage2& codedImage, int x, int y)
{
    if (const EObject* object = codedImage.GetElementAtPosition(x, y))
        AddElement(object);
}

void EObjectSelection::RemoveObjectUsingPosition(const ECodedImage2& codedImage, int x, int y)
{
    if (const EObject* object = codedImage.GetElementAtPosition(x, y))
        RemoveElement(object);
}

void EObjectSelection::AddObjectsUsingRectangle(const ECodedImage2& codedImage, int x, int y, int width, int height,
                                                ERectangleMode mode)
{
    CheckRectangleSize(width, height);
    for (uint32_t layerIndex = 0; layerIndex < codedImage.GetLayerCount(); ++layerIndex)
        AddObjectsUsingRectangle(codedImage, layerIndex, x, y, width, height, mode);
}

void EObjectSelection::RemoveObjectsUsingRectangle(const ECodedImage2& codedImage, int x, int y, int width, int height,
                                                   ERectangleMode mode)
{
    CheckRectangleSize(width, height);
    for (uint32_t layerIndex = 0; layerIndex < codedImage.GetLayerCount(); ++layerIndex)
        RemoveObjectsUsingRectangle(codedImage, layerIndex, x, y, width, height, mode);
}

void EObjectSelection::AddObjectsUsingRectangle(const ECodedImage2& codedImage, uint32_t layerIndex, int x, int y,
                                                int width, int height, ERectangleMode mode)
{
    CheckRectangleSize(width, height);
    for (const EObject* object : ObjectsTaken(*codedImage.GetLayer(layerIndex), x, y, width, height, mode))
        AddElement(object);
}

void EObjectSelection::RemoveObjectsUsingRectangle(const ECodedImage2& codedImage, uint32_t layerIndex, int x, int y,
                                                   int width, int height, ERectangleMode mode)
{
    CheckRectangleSize(width, height);
    for (const EObject* object : ObjectsTaken(*codedImage.GetLayer(layerIndex), x, y, width, height, mode))
        RemoveElement(object);
}

} // namespace Veltrane::Ambrix
