#pragma once

#include "documents/lists/ObjectTypes.h"
#include "platform/StudioState.h"

// The documents and the named lists number their image and vector types differently.

namespace Veltrane::TalvekStudio
{

/// None for a type that the other side does not have.
ImageType ImageTypeFromGroupType(AbxVeraZizovi::ImageType type);
AbxVeraZizovi::ImageType GroupTypeFromImageType(ImageType type);

/// None, or VectorType_Any, for a type that the other side does not have.
AbxVeraZizovi::VectorType VectorTypeIndexFromFlag(unsigned flag);
VectorTypeFlag VectorTypeFlagFromIndex(AbxVeraZizovi::VectorType index);

/// The sum of the flags of these types.
unsigned VectorTypeMaskFromIndexMask(AbxVeraZizovi::VectorTypes types);

} // namespace Veltrane::TalvekStudio
