#include "blob/internal/OutOfMemory.h"
#include "blob/selection/EObjectSelection.h"
#include "blob/selection/internal/FeatureTest.h"

namespace Veltrane::Ambrix
{

void EObjectSelection::AddPassing(const ECodedImage2& codedImage, const FeatureTest& test)
{
    for (uint32_t layerIndex = 0; layerIndex < codedImage.GetLayerCount(); ++layerIndex)
        AddPassing(codedImage, layerIndex, test);
}

void EObjectSelection::AddPassing(const ECodedImage2& codedImage, uint32_t layerIndex, const FeatureTest& test)
{
    const EFeature feature = test.CheckedFeature();
    InvalidateElementArray();
    for (const EObject& object : codedImage.GetLayer(layerIndex)->GetElements())
        if (test.Passes(FeatureValue(object, feature)))
            AddElement(&object);
}

void EObjectSelection::RemovePassing(const FeatureTest& test)
{
    const EFeature feature = test.CheckedFeature();
    std::vector<ElementKey> passed;
    TellingMemoryOut([&] {
        m_elements.ForEach([&](const ElementKey& key, const ECodedElement* element) {
            if (test.Passes(FeatureValue(*element, feature)))
                passed.push_back(key);
        });
    });

    InvalidateElementArray();
    for (const ElementKey& key : passed)
        m_elements.Erase(key);
}

void EObjectSelection::AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, EFeature feature,
                                                             uint32_t threshold, ESingleThresholdMode mode)
{
    AddPassing(codedImage, FeatureTest(EFeatureKind::UnsignedInteger, feature, threshold, mode));
}

void EObjectSelection::AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, EFeature feature,
                                                             uint32_t low, uint32_t high, EDoubleThresholdMode mode)
{
    AddPassing(codedImage, FeatureTest(EFeatureKind::UnsignedInteger, feature, low, high, mode));
}

void EObjectSelection::AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex,
                                                             EFeature feature, uint32_t threshold,
                                                             ESingleThresholdMode mode)
{
    AddPassing(codedImage, layerIndex, FeatureTest(EFeatureKind::UnsignedInteger, feature, threshold, mode));
}

void EObjectSelection::AddObjectsUsingUnsignedIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex,
                                                             EFeature feature, uint32_t low, uint32_t high,
                                                             EDoubleThresholdMode mode)
{
    AddPassing(codedImage, layerIndex, FeatureTest(EFeatureKind::UnsignedInteger, feature, low, high, mode));
}

void EObjectSelection::RemoveUsingUnsignedIntegerFeature(EFeature feature, uint32_t threshold,
                                                         ESingleThresholdMode mode)
{
    RemovePassing(FeatureTest(EFeatureKind::UnsignedInteger, feature, threshold, mode));
}

void EObjectSelection::RemoveUsingUnsignedIntegerFeature(EFeature feature, uint32_t low, uint32_t high,
                                                         EDoubleThresholdMode mode)
{
    RemovePassing(FeatureTest(EFeatureKind::UnsignedInteger, feature, low, high, mode));
}

void EObjectSelection::AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, EFeature feature,
                                                     int32_t threshold, ESingleThresholdMode mode)
{
    AddPassing(codedImage, FeatureTest(EFeatureKind::Integer, feature, threshold, mode));
}

void EObjectSelection::AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, EFeature feature, int32_t low,
                                                     int32_t high, EDoubleThresholdMode mode)
{
    AddPassing(codedImage, FeatureTest(EFeatureKind::Integer, feature, low, high, mode));
}

void EObjectSelection::AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex,
                                                     EFeature feature, int32_t threshold, ESingleThresholdMode mode)
{
    AddPassing(codedImage, layerIndex, FeatureTest(EFeatureKind::Integer, feature, threshold, mode));
}

void EObjectSelection::AddObjectsUsingIntegerFeature(const ECodedImage2& codedImage, uint32_t layerIndex,
                                                     EFeature feature, int32_t low, int32_t high,
                                                     EDoubleThresholdMode mode)
{
    AddPassing(codedImage, layerIndex, FeatureTest(EFeatureKind::Integer, feature, low, high, mode));
}

void EObjectSelection::RemoveUsingIntegerFeature(EFeature feature, int32_t threshold, ESingleThresholdMode mode)
{
    RemovePassing(FeatureTest(EFeatureKind::Integer, feature, threshold, mode));
}

void EObjectSelection::RemoveUsingIntegerFeature(EFeature feature, int32_t low, int32_t high, EDoubleThresholdMode mode)
{
    RemovePassing(FeatureTest(EFeatureKind::Integer, feature, low, high, mode));
}

void EObjectSelection::AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, EFeature feature, float threshold,
                                                   ESingleThresholdMode mode)
{
    AddPassing(codedImage, FeatureTest(EFeatureKind::Float, feature, threshold, mode));
}

void EObjectSelection::AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, EFeature feature, float low,
                                                   float high, EDoubleThresholdMode mode)
{
    AddPassing(codedImage, FeatureTest(EFeatureKind::Float, feature, low, high, mode));
}

void EObjectSelection::AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, uint32_t layerIndex,
                                                   EFeature feature, float threshold, ESingleThresholdMode mode)
{
    AddPassing(codedImage, layerIndex, FeatureTest(EFeatureKind::Float, feature, threshold, mode));
}

void EObjectSelection::AddObjectsUsingFloatFeature(const ECodedImage2& codedImage, uint32_t layerIndex,
                                                   EFeature feature, float low, float high, EDoubleThresholdMode mode)
{
    AddPassing(codedImage, layerIndex, FeatureTest(EFeatureKind::Float, feature, low, high, mode));
}

void EObjectSelection::RemoveUsingFloatFeature(EFeature feature, float threshold, ESingleThresholdMode mode)
{
    RemovePassing(FeatureTest(EFeatureKind::Float, feature, threshold, mode));
}

void EObjectSelection::RemoveUsingFloatFeature(EFeature feature, float low, float high, EDoubleThresholdMode mode)
{
    RemovePassing(FeatureTest(EFeatureKind::Float, feature, low, high, mode));
}

} // namespace Veltrane::Ambrix
