#pragma once

#include "blob/classic/ECodedImageRecords.h"

#include <array>
#include <optional>
#include <vector>

namespace Veltrane::Ambrix::ClassicBlob
{

bool IsKnownFeature(EObjectFeature feature);
bool IsIntegerFeature(EObjectFeature feature);

/// The values of the features, by object number. A double holds every int and every float.
class FeatureStore
{
public:
    using Value = std::optional<double>;

    /// True once room was made for the feature.
    bool Has(EObjectFeature feature) const { return IsKnownFeature(feature) && !m_values[feature].empty(); }

    /// Known values stay unless the room has to grow.
    void AllocateFeature(EObjectFeature feature, int objectCount);
    void ResetValues(EObjectFeature first, EObjectFeature last);

    /// Throws EError_UnknownFeature, EError_InvalidDataType or EError_BadObjectNumber.
    Value& At(EObjectFeature feature, int objectNumber, bool asInteger);

    Value& operator()(int feature, int objectNumber) { return m_values[feature][objectNumber]; }

private:
    std::array<std::vector<Value>, Feature_ObjectNumber + 1> m_values;
};

} // namespace Veltrane::Ambrix::ClassicBlob
