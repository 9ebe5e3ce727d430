#include "blob/classic/internal/FeatureStore.h"

#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix::ClassicBlob
{

bool IsKnownFeature(EObjectFeature feature)
{
    return feature >= Feature_Class && feature <= Feature_ObjectNumber;
}

bool IsIntegerFeature(EObjectFeature feature)
{
    return feature <= Feature_LargestRun || (feature >= Feature_FirstPixelX && feature <= Feature_PixelMax) ||
           feature == Feature_ObjectNumber;
}

void FeatureStore::AllocateFeature(EObjectFeature feature, int objectCount)
{
    if (std::ssize(m_values[feature]) < objectCount)
        m_values[feature].assign(objectCount, std::nullopt);
}

void FeatureStore::ResetValues(EObjectFeature first, EObjectFeature last)
{
    for (int feature = first; feature <= last; ++feature)
        std::fill(m_values[feature].begin(), m_values[feature].end(), std::nullopt);
}

FeatureStore::Value& FeatureStore::At(EObjectFeature feature, int objectNumber, bool asInteger)
{
    Check(Has(feature), EError_UnknownFeature);
    Check(IsIntegerFeature(feature) == asInteger, EError_InvalidDataType);
    Check(objectNumber >= 0 && objectNumber < std::ssize(m_values[feature]), EError_BadObjectNumber);
    return m_values[feature][objectNumber];
}

} // namespace Veltrane::Ambrix::ClassicBlob
