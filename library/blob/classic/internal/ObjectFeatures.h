#pragma once

#include "blob/classic/internal/FeatureStore.h"
#include "blob/classic/internal/ObjectList.h"
#include "core/EImage.h"
#include "core/EVector.h"

namespace Veltrane::Ambrix::ClassicBlob
{

/// The cosine and sine of an angle, times kUnit.
struct FeretDirection
{
    static constexpr int kUnit = 65536;

    int cosine = kUnit;
    int sine = 0;
};

/// Fills in a feature for the selected objects, with the others of its group and those that it builds on.
/// Throws EError_UnknownFeature, and for grey-level features what CheckedView does.
void ComputeFeature(EObjectFeature feature, const ObjectList& objects, const EROIBW8* roi, FeretDirection direction,
                    FeatureStore& store);

void ConvexHull(const ECodedImageObject& object, EPathVector& hull);

} // namespace Veltrane::Ambrix::ClassicBlob
