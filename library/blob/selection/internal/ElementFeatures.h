#pragma once

#include "blob/coded/ECodedElement.h"
#include "blob/selection/EFeature.h"

namespace Veltrane::Ambrix
{

/// One of the features that need neither a Feret angle nor an image. A double holds each kind exactly.
/// Throws EError_UnknownFeature for any other.
double ElementFeature(const ECodedElement& element, EFeature feature);

} // namespace Veltrane::Ambrix
